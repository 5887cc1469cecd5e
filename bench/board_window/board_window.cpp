// The game board in a real window, for whole-process measurements (bench/board_window_cpu.sh):
// the whole start-up with the built resource folder, an 800 x 600 window letterboxed like the
// game's own, the first quest level at rest ("idle") or played by a move whenever the board
// rests ("play"), or the main menu ("menu") or the tree screen ("tree") left alone. After a
// warm-up it prints CPU per frame of the whole process (every thread, the rasteriser's
// included), frames per second, peak RSS and the drawing layer's counters.
//   board_window idle|play|menu|tree WARMUP_FRAMES FRAMES   measure
//   board_window compare A.png B.png                   largest channel difference of two shots
// With QM_FIXED_CLOCK=1 and QM_SCREENSHOT the frames are the same from run to run (the
// generator is seeded with a constant), so shots of two builds can be compared.
#include <sys/resource.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "../BoardPlay.h"
#include "app/Startup.h"
#include "frontend/TMainMenu.h"
#include "framework/Letterbox.h"
#include "screen/TProfileManager.h"
#include "match3/TFlyingTile.h"
#include "match3/TLevel.h"
#include "match3/TMainGame.h"
#include "match3/TMatch3Game.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "platform/Rng.h"
#include "platform/System.h"
#include "tree/TTreeScreen.h"

namespace {

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Context switches of every thread of the process, voluntary and not (the threads' own counts
// from /proc: getrusage leaves out the threads that are still running).
long contextSwitches() {
    long n = 0;
    std::error_code ec;
    for (const auto& t : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(t.path() / "status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                n += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    }
    return n;
}

long peakRssKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int compare(const char* a, const char* b) {
    plat::Pixmap pa, pb;
    if (!plat::decodeImageFile(plat::fromUtf8(a), pa) || !plat::decodeImageFile(plat::fromUtf8(b), pb)) {
        std::printf("cannot read %s or %s\n", a, b);
        return 2;
    }
    if (pa.w != pb.w || pa.h != pb.h) {
        std::printf("sizes differ\n");
        return 1;
    }
    int worst = 0;
    long differing = 0;
    for (std::size_t i = 0; i < pa.rgba.size(); ++i) {
        int d = 0;
        for (int s = 0; s < 24; s += 8)
            d = std::max(d, std::abs(static_cast<int>((pa.rgba[i] >> s) & 0xFF) - static_cast<int>((pb.rgba[i] >> s) & 0xFF)));
        worst = std::max(worst, d);
        if (d) ++differing;
    }
    std::printf("max channel difference %d, %ld pixels differ\n", worst, differing);
    return worst <= 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "compare") == 0) return compare(argv[2], argv[3]);
    if (argc != 4) {
        std::fprintf(stderr, "usage: board_window idle|play|menu|tree WARMUP_FRAMES FRAMES\n");
        return 2;
    }
    const bool play = std::strcmp(argv[1], "play") == 0;
    const bool menu = std::strcmp(argv[1], "menu") == 0, tree = std::strcmp(argv[1], "tree") == 0;
    const long warmup = std::atol(argv[2]), frames = std::atol(argv[3]);
    if (const char* res = std::getenv("QM_RESOURCES"); !res || chdir(res) != 0) {
        std::fprintf(stderr, "QM_RESOURCES must name the resource folder\n");
        return 2;
    }
    int code = 0;
    try {
        plat::init();
        createGlobals();
        init();
        plat::seedRnd(1);
        plat::graphics(800, 600, 0, 60);
        SetAspectResolution(3, 800, 600);
        if (!profileManager->profile) profileManager->createFirstProfile(U"Bench");
        TProfile& prof = *profileManager->profile;
        prof.mode = 0;
        prof.QUEST_startNew();
        prof.QUEST_getLevelAndZestaw();
        if (!prof.questLevel) {
            std::fprintf(stderr, "no first quest level\n");
            return 2;
        }
        mainGame->setLevel(prof.questLevel);
        mainGame->setStartData();
        mainGame->level->czas = mainGame->level->maxCzas = 1000000;
        long n = 0;
        double cpu0 = 0;
        long cs0 = 0;
        std::int64_t wall0 = 0;
        long dc = 0, quads = 0, moves = 0;
        plat::headless::setFlipHook([&](std::int64_t) {
            ++n;
            TLevel& lv = *mainGame->level;
            if (play && mainGame->state == U"NORMAL" && benchplay::atRest(lv) && benchplay::playMove(lv)) ++moves;
            // Left alone, the menu would open the credits after a while.
            if (menu) mainMenu->resetCreditsTime();
            if (n == warmup) {
                cpu0 = cpuMs();
                cs0 = contextSwitches();
                wall0 = plat::millisecs();
            } else if (n > warmup) {
                const plat::FrameStats st = plat::lastFrameStats();
                dc += st.drawCalls;
                quads += st.quads;
            }
            if (n == warmup + frames) {
                const double cpu = cpuMs() - cpu0;
                const double wall = static_cast<double>(plat::millisecs() - wall0);
                const double cs = static_cast<double>(contextSwitches() - cs0);
                std::printf("mode %s frames %ld cpu_ms_per_frame %.3f fps %.1f peak_rss_mib %.1f draw_calls %.1f "
                            "quads %.1f moves %ld state %s ctx_switches_per_frame %.1f\n",
                            argv[1], frames, cpu / frames, 1000.0 * frames / wall, peakRssKiB() / 1024.0,
                            static_cast<double>(dc) / frames, static_cast<double>(quads) / frames, moves,
                            menu || tree ? argv[1] : plat::toUtf8(mainGame->state).c_str(), cs / frames);
                if (std::getenv("QM_BENCH_HEAP")) {
                    const struct mallinfo2 mi = mallinfo2();
                    std::printf("heap in use %.1f MiB, free in heap %.1f MiB, mmapped %.1f MiB\n",
                                mi.uordblks / 1048576.0, mi.fordblks / 1048576.0, mi.hblkhd / 1048576.0);
                }
                std::fflush(stdout);
                plat::endProgram(0);
            }
        });
        if (menu)
            mainMenu->mainLoop();
        else if (tree)
            treeScreen->mainLoop();
        else
            mainGame->mainLoop();
    } catch (const plat::ProgramExit& e) {
        code = e.code;
    }
    plat::shutdown();
    return code;
}
