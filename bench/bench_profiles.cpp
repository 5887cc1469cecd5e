// Loading and saving a list of 10,000 players (profiles.dat), with their folders already there
// and on a first start where every folder still has to be made.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/Folders.h"
#include "screen/TProfileManager.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPlayers = 10000;

// Upper-cases a to z, then writes each byte as its decimal value and a dash: "P10" gives
// "80-49-48-". The cast to unsigned char keeps bytes above 127 from coming out negative.
std::string idOf(const std::string& name) {
    std::string id;
    for (char c : name) id += std::to_string(static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c)) + "-";
    return id;
}

// A list as the game writes it: players "P1" ... "P10000", none active (the active player's
// own file is not what is measured here).
std::string listText() {
    // BM_SaveProfileList compares this text byte for byte with what save() writes, so the tabs,
    // the order of the lines and the blank line at the end all matter.
    std::string t = "Profiles {\n\ti = " + std::to_string(kPlayers) + "\n\tActProfile = \"NULL\"\n";
    for (int k = 1; k <= kPlayers; ++k) {
        const std::string name = "P" + std::to_string(k);
        t += "\tProfile" + std::to_string(k) + " = \"" + name + "\", \"" + idOf(name) + "\"\n";
    }
    return t + "}\n\n";
}

// The environment all three benchmarks share. HOME is set before the platform start-up and the
// folder calls, and the headless backend is enabled before plat::init().
struct Setup {
    std::string list;
    Setup() {
        const fs::path home = fs::temp_directory_path() / "qm-bench-profiles";
        fs::remove_all(home);
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        setenv("QM_NO_DIALOGS", "1", 1);
        plat::headless::enable();
        plat::init();
        GetDataFolders();
        TProfileManager::setPaths();
        list = listText();
        profileManager = std::make_unique<TProfileManager>();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a following loadProfiles() opens it.
    void writeList() const { std::ofstream(plat::toUtf8(TProfileManager::mainFile), std::ios::binary) << list; }
    static void removeFolders() {
        for (const auto& e : fs::directory_iterator(plat::toUtf8(TProfileManager::path)))
            if (e.is_directory()) fs::remove_all(e.path());
    }
};

// Built on the first call, so any benchmark can run alone or first under a filter.
Setup& setup() {
    static Setup s;
    return s;
}

void BM_LoadProfileList(benchmark::State& state) {
    Setup& s = setup();
    s.writeList();
    profileManager->loadProfiles();  // makes the folders once
    for (auto _ : state) {
        profileManager->loadProfiles();
        benchmark::DoNotOptimize(profileManager->profiles.data());
    }
    // A load that added to the previous list instead of replacing it would fail here too, since
    // the count must match exactly after many loads.
    if (profileManager->profiles.size() != kPlayers) state.SkipWithError("not every player was read");
}
BENCHMARK(BM_LoadProfileList)->Unit(benchmark::kMillisecond);

void BM_LoadProfileListMakingFolders(benchmark::State& state) {
    Setup& s = setup();
    s.writeList();
    for (auto _ : state) {
        // Deleting the folders is left out of the time, yet each timed load has to make them
        // again.
        state.PauseTiming();
        Setup::removeFolders();
        state.ResumeTiming();
        profileManager->loadProfiles();
    }
    if (profileManager->profiles.size() != kPlayers) state.SkipWithError("not every player was read");
}
BENCHMARK(BM_LoadProfileListMakingFolders)->Unit(benchmark::kMillisecond);

void BM_SaveProfileList(benchmark::State& state) {
    Setup& s = setup();
    s.writeList();
    profileManager->loadProfiles();
    for (auto _ : state) profileManager->save();
    // Read only after the loop, so the check covers the last save and costs no measured time.
    std::ifstream in(plat::toUtf8(TProfileManager::mainFile), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    if (written != s.list) state.SkipWithError("the saved list differs from the one read");
}
BENCHMARK(BM_SaveProfileList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
