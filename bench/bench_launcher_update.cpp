// Frame time of the launcher screen's loop (system poll, update, draw submission) on the headless
// backend, alone and while its package update runs: a 12 MiB archive fetched from a local https
// server (sent at about 6 MiB/s, so many frames fall inside the download) and then unpacked and
// checked. The update must never hold a frame: the counters give the slowest frame and the 99th
// percentile per phase. Needs openssl and python3 (the test helpers' server).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <ctime>
#include <thread>
#include <string>
#include <vector>

#include "../tests/launcher/LocalHttps.h"
#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "frontend/FileDownloader.h"
#include "frontend/TLauncher.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Input.h"
#include "platform/Net.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct World {
    std::string tmp;
    std::unique_ptr<qmlaunch::LocalHttps> server;
    UString prefs;
    bool ok = false;
    World() {
        plat::headless::Options o;
        o.flipCap = 1'000'000'000;
        plat::headless::enable(o);
        plat::graphics(1024, 768, 0, 60);
        SetAspectResolution(2, 1024, 768);
        delta = 1.f;
        char t[] = "/tmp/qm-bench-launcher-XXXXXX";
        tmp = mkdtemp(t);
        bDir = plat::fromUtf8(std::string(QM_RESOURCES_DIR) + "/");
        prefs = plat::fromUtf8(tmp + "/prefs");
        fs::create_directories(tmp + "/prefs");
        server = std::make_unique<qmlaunch::LocalHttps>(tmp);
        if (!server->ok()) return;
        setenv("QM_TLS_CA_FILE", server->caFile.c_str(), 1);
        // The shipped package plus 12 MiB that does not compress, as one archive.
        std::string pad(12u << 20, '\0');
        std::mt19937 rng(7);
        for (auto& c : pad) c = static_cast<char>(rng());
        std::ofstream(tmp + "/pad.bin", std::ios::binary) << pad;
        const std::string pkg = std::string(QM_RESOURCES_DIR) + "/gfx/launcher/package";
        const std::string cmd = qmlaunch::LocalHttps::python() +
                                " -c \"import zipfile,sys,os; z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED);"
                                " [z.write(os.path.join(sys.argv[2],f),f) for f in os.listdir(sys.argv[2])];"
                                " z.write(sys.argv[3],'pad.bin'); z.close()\" " +
                                server->root + "/big.zip " + pkg + " " + tmp + "/pad.bin";
        if (std::system(cmd.c_str()) != 0) return;
        server->put("reply.txt", "TolvaroLauncherPackage|9|" + server->url("paced/big.zip"));
        ok = true;
    }
    ~World() {
        server.reset();
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }
};

World& world() {
    static World w;
    return w;
}

std::unique_ptr<TLauncher> freshLauncher() {
    auto l = std::make_unique<TLauncher>(U"quillmere", U"", world().prefs);
    plat::removeTree(world().prefs + U"/launcher");
    l->CheckPackage();
    l->Setup();
    return l;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of this thread: what the frame itself cost, apart from the machine taking the CPU away.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void oneFrame() {
    plat::pollSystem();
    AspectCls();
    launcher->Draw();
    launcher->Update();
}

void report(benchmark::State& state, const char* phase, std::vector<double>& v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    state.counters[std::string(phase) + "_frames"] = static_cast<double>(v.size());
    state.counters[std::string(phase) + "_p99_ms"] = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    state.counters[std::string(phase) + "_max_ms"] = v.back();
}

void BM_LauncherFrame(benchmark::State& state) {
    if (!world().ok) {
        state.SkipWithError("no local https server (openssl and python3 needed)");
        return;
    }
    launcher = freshLauncher();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        oneFrame();
        frames.push_back(ms(Clock::now() - t0));
        plat::flip(false);
    }
    report(state, "idle", frames);
    launcher.reset();
}

// Each iteration is one whole update (request, download, unpack, swap); every frame inside it is
// timed on its own.
void BM_LauncherFrameDuringUpdate(benchmark::State& state) {
    if (!world().ok) {
        state.SkipWithError("no local https server (openssl and python3 needed)");
        return;
    }
    std::vector<double> downloading, unpacking;
    std::vector<double> firstFrames;  // the first frame of each update: the TLS handshake starts there
    std::vector<double> cpu;          // CPU time of every frame of the update
    FileDownloader& d = FileDownloader::sharedDownloader();
    for (auto _ : state) {
        state.PauseTiming();
        launcher = freshLauncher();
        d = FileDownloader();
        state.ResumeTiming();
        RequestForPackage(plat::fromUtf8(world().server->url("reply.txt")), 1,
                          world().prefs + U"/launcher/package");
        bool first = true;
        while (d.busy() || plat::net::backgroundPending() > 0) {
            const bool unpack = d.state == FileDownloader::State::Unpacking;
            const auto t0 = Clock::now();
            const double c0 = cpuMs();
            oneFrame();
            const double t = ms(Clock::now() - t0);
            cpu.push_back(cpuMs() - c0);
            (first ? firstFrames : unpack ? unpacking : downloading).push_back(t);
            first = false;
            plat::flip(false);
            // The game's loop waits for the next 60 Hz tick here; a short sleep keeps the count of
            // frames per update realistic without making the measurement wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (d.state != FileDownloader::State::Done) {
            state.SkipWithError(("update failed: " + d.failure).c_str());
            break;
        }
    }
    report(state, "first", firstFrames);
    report(state, "cpu", cpu);
    report(state, "download", downloading);
    report(state, "unpack", unpacking);
    launcher.reset();
}

BENCHMARK(BM_LauncherFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_LauncherFrameDuringUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
