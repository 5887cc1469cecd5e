// Fuzz target: the level file reader (header and board), with the board writer round trip.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "framework/TKVTFile.h"
#include "match3/TLevel.h"
#include "match3/TLevelManager.h"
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
    TKVTFile f;
    f.loadFromText(text);
    TLevelRef level = TLevelManager::loadLevelFrom(f);
    if (level) {
        if (level->rows < 3 || level->cols < 3 || level->rows > TLevel::MAX_FIELD ||
            level->cols > TLevel::MAX_FIELD)
            abort();
        for (int r = 0; r < level->rows; ++r)
            for (int c = 0; c < level->cols; ++c) (void)level->cell(r, c);
        for (const auto& t : level->tileCreators)
            if (!t) abort();
        // Written and read again, the board keeps its size.
        TKVTFile out;
        out.setString(U"Level::typ", level->typ);
        level->_saveMatch3(out);
        TKVTFile back;
        back.loadFromText(out.toText());
        TLevelRef again = TLevelManager::loadLevelFrom(back);
        if (!again || again->rows != level->rows || again->cols != level->cols) abort();
        if (again->tileCreators.size() != level->tileCreators.size()) abort();
    }
    plat::headless::clearRecords();
    return 0;
}
