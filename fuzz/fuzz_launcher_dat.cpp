// Fuzz target: the launcher's package description "launcher.dat" (it may come from a download).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/LauncherPackage.h"
#include "platform/Headless.h"

#include "SlowestInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::headless::enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SlowestInputWatch watch(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Pictures "exist" by a rule of their name, so both paths of every block are reached.
    const auto d = readLauncherDat(bytes, U"quillmere", [](const UString& gfx, LauncherPictureKind) {
        return !gfx.empty() && gfx.size() % 5 != 0;
    });
    if (!d.error.empty()) {
        if (d.error.rfind(U"lo", 0) != 0) abort();
        return 0;
    }
    if (d.icons.size() > kLauncherMaxIcons) abort();
    for (const auto& i : d.icons) {
        if (i.appId == U"quillmere") abort();  // this game's own icon is never kept
        if (i.url.find(U"$UTMSOURCE$") != UString::npos) abort();
        (void)launcherPictureName(i.gfx);
    }
    return 0;
}
