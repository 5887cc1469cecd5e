// Game-side CPU of one tree-screen frame (the update and the draw submission of TTreeScreen, as
// its loop runs them), headless with the fake clock, after the whole start-up with the built
// resource folder, with 200 ornaments of every kind hung on the tree and the mouse moving over
// it. The flip (the headless recorder hand-over) is timed separately.
#include <benchmark/benchmark.h>

#include "GameBench.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/Startup.h"
#include "framework/Letterbox.h"
#include "screen/TProfileManager.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "tree/TElementChoinki.h"
#include "tree/TTreeScreen.h"

namespace {

namespace fs = std::filesystem;

bool onTree(int x, int y) {
    for (int i = 0; i < 5; ++i)
        if (treeScreen->onPiece(i, static_cast<float>(x), static_cast<float>(y))) return true;
    return false;
}

// 200 ornaments on the tree: baubles, ornaments, lights, a few garlands and decorations.
void decorate(TProfile& p) {
    p.all.clear();
    int n = 0;
    for (int y = 140; y < 560 && n < 200; y += 13)
        for (int x = 300; x < 620 && n < 200; x += 17) {
            if (!onTree(x, y)) continue;
            switch (n % 10) {
                case 0: case 1: case 2: p.addObject(createBombka(listaBombek[n % listaBombek.size()], x, y)); break;
                case 3: case 4: p.addObject(createOzdobka(listaOzdobek[3 + n % 7], x, y)); break;
                case 5: case 6: case 7: p.addObject(createLampka(listaLampek[n % listaLampek.size()], x, y)); break;
                case 8: p.addObject(createLancuch(listaLancuchow[n % listaLancuchow.size()], x, y, x + 60, y + 10)); break;
                default: p.addObject(createDekor(listaDekorow[n % listaDekorow.size()], 150 + (n * 37) % 500, 500 + n % 80)); break;
            }
            ++n;
        }
}

void frameWork() {
    AspectCls();
    treeScreen->update();
    treeScreen->draw();
}

void startVisit(bool night) {
    TProfile& p = *profileManager->profile;
    p.QUEST_startNew();
    p.nrLeveluQuest = night ? 1 : 4;
    treeScreen->prepare();
    decorate(p);
    for (int i = 0; i < 120; ++i) {
        frameWork();
        plat::flip(false);
    }
}

void BM_TreeFrame(benchmark::State& state) {
    startVisit(state.range(0) == 1);
    std::size_t cmds = 0;
    int drawCalls = 0;
    long long i = 0;
    for (auto _ : state) {
        frameWork();
        state.PauseTiming();
        cmds += plat::headless::currentFrame().size();
        plat::flip(false);
        drawCalls += plat::lastFrameStats().drawCalls;
        // The mouse sweeps over the tree, so ornaments swing and are hit-tested.
        ++i;
        plat::headless::mouseMoveVirtual(static_cast<float>(300 + (i * 3) % 320) + _xoffset,
                                         static_cast<float>(150 + (i * 7) % 400) + _yoffset);
        state.ResumeTiming();
    }
    state.counters["ornaments"] = static_cast<double>(profileManager->profile->all.size());
    state.counters["draws_per_frame"] = benchmark::Counter(static_cast<double>(cmds) / state.iterations());
    state.counters["gl_draw_calls"] = benchmark::Counter(static_cast<double>(drawCalls) / state.iterations());
}
BENCHMARK(BM_TreeFrame)->Arg(1)->Arg(0)->ArgName("night")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_TreeFrameWithFlip(benchmark::State& state) {
    startVisit(true);
    for (auto _ : state) {
        frameWork();
        plat::flip(false);
    }
}
BENCHMARK(BM_TreeFrameWithFlip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return gamebench::runAfterStartUp(argc, argv, "qm-bench-tree-home"); }
