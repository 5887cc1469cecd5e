// Fuzz target: the line text reader and line lookups.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "framework/TxtFile.h"
#include "platform/Files.h"
#include "platform/Headless.h"

#include "SlowestInput.h"

// The readers print their problems on standard output: keep it quiet, and never open a window.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::headless::enable();
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SlowestInputWatch watch(data, size);
    const UString text = plat::decodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    const TTxtFile f = txtFromText(text);
    const int n = f.lines();
    // Non-empty lines come first: once an empty line is seen, no later line may be non-empty.
    bool sawEmpty = false;
    for (const auto& line : f.txt) {
        if (line.empty())
            sawEmpty = true;
        else if (sawEmpty)
            abort();
        for (char32_t c : line)
            if (c == U'\n') abort();
    }
    for (int k : {-1, 0, 1, 2, n, n + 1}) (void)readTxtData(f, k);
    plat::headless::clearRecords();
    return 0;
}
