// Fuzz target: the update server's reply, and the address and archive-name checks that stand
// between outside input and the network, the browser and the file system.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/LauncherPackage.h"
#include "platform/Archive.h"
#include "platform/Headless.h"
#include "platform/Net.h"

#include "SlowestInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::headless::enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SlowestInputWatch watch(data, size);
    if (size == 0) return 0;
    // The first byte picks the local version, the rest is the reply.
    const int local = static_cast<int>(data[0] % 16) - 2;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto url = launcherReplyArchive(body, local);
    if (url) {
        if (body.rfind("TolvaroLauncherPackage|", 0) != 0) abort();
        if (!plat::net::isHttpsUrl(*url) || !plat::net::isWebUrl(*url)) abort();
        const std::size_t second = body.find('|', 23);
        if (second == std::string_view::npos) abort();
        const std::size_t third = body.find('|', second + 1);
        if (body.substr(second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1) != *url)
            abort();
    }
    const std::string s(body);
    if (plat::net::isHttpsUrl(s) && !plat::net::isWebUrl(s)) abort();
    if (plat::safeEntryName(s)) {
        const bool up = s == ".." || s.rfind("../", 0) == 0 || s.find("/../") != std::string::npos ||
                        (s.size() >= 3 && s.compare(s.size() - 3, 3, "/..") == 0);
        if (s[0] == '/' || up || s.find('\\') != std::string::npos) abort();
    }
    return 0;
}
