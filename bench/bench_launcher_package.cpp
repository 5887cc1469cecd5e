// Reading a launcher package whose icon blocks all name one 2048 x 2048 picture, as the start-up
// reads it (Setup) and as a downloaded package is checked before it replaces the old one. The
// count of blocks is the argument: 800, and about what the 1 MiB file cap admits.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/Folders.h"
#include "frontend/LauncherPackage.h"
#include "frontend/TLauncher.h"
#include "platform/Headless.h"
#include "platform/Picture.h"

namespace {

namespace fs = std::filesystem;

// A user folder whose package names big.png in every block; made once per block count.
std::string packageOf(int blocks) {
    const std::string prefs = fs::temp_directory_path() / ("qm-bench-package-" + std::to_string(blocks));
    const std::string pkg = prefs + "/launcher/package";
    if (fs::exists(pkg + "/launcher.dat")) return prefs;
    fs::create_directories(pkg);
    plat::Pixmap pm;
    pm.w = pm.h = 2048;
    pm.rgba.assign(static_cast<std::size_t>(pm.w) * pm.h, 0);
    for (std::size_t i = 0; i < pm.rgba.size(); ++i) pm.rgba[i] = 0xff000000u | static_cast<std::uint32_t>(i & 0xff) * 0x10101u;
    plat::savePng(pm, plat::fromUtf8(pkg + "/big.png"));
    std::string dat = "<HEADER>\nHEADERVARS|3\nICONVARS|3\nVERSION|2\n";
    for (int i = 0; i < blocks; ++i) dat += "<ICON>\nAPPID|g" + std::to_string(i) + "\nURL|https://g.example/\nGFX|big.png\n";
    std::ofstream(pkg + "/launcher.dat", std::ios::binary) << dat;
    return prefs;
}

void BM_LauncherSetup(benchmark::State& state) {
    plat::headless::enable();
    bDir = plat::fromUtf8(std::string(QM_RESOURCES_DIR) + "/");
    const std::string prefs = packageOf(static_cast<int>(state.range(0)));
    TLauncher l(U"quillmere", U"", plat::fromUtf8(prefs));
    for (auto _ : state) {
        l.Setup();
        benchmark::DoNotOptimize(l.icons.size());
    }
    if (l.corrupted) state.SkipWithError("the package did not read");
}
BENCHMARK(BM_LauncherSetup)->Arg(800)->Arg(18000)->Unit(benchmark::kMillisecond);

void BM_DownloadedPackageCheck(benchmark::State& state) {
    plat::headless::enable();
    const std::string prefs = packageOf(static_cast<int>(state.range(0)));
    const UString dir = plat::fromUtf8(prefs + "/launcher/package/");
    for (auto _ : state) {
        const UString bad = checkLauncherPackage(dir, U"quillmere");
        if (!bad.empty()) state.SkipWithError("the package was refused");
    }
}
BENCHMARK(BM_DownloadedPackageCheck)->Arg(800)->Arg(18000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
