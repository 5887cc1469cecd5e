// Game-side CPU of one game-screen frame during play (the update and the draw submission of
// TMainGame, as its loop runs them), headless with the fake clock, after the whole start-up with
// the built resource folder. A 10 x 10 level stays in play: a move is made whenever the board
// rests. The flip (the headless recorder hand-over) is timed separately.
#include <benchmark/benchmark.h>

#include "GameBench.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BoardPlay.h"
#include "app/Startup.h"
#include "framework/Letterbox.h"
#include "framework/TParticle.h"
#include "screen/TProfileManager.h"
#include "match3/TFlyingTile.h"
#include "match3/TLevel.h"
#include "match3/TMainGame.h"
#include "match3/TMatch3Game.h"
#include "match3/TTileData.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<TLevel> makeLevel() {
    auto lv = std::make_shared<TLevel>();
    lv->typ = U"MATCH-3";
    lv->rows = lv->cols = 10;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            auto t = std::make_shared<TTile>();
            const bool ring = r == 0 || c == 0 || r == 9 || c == 9;
            t->available = ring ? 0 : 1;
            t->tileBack = getTileBack(ring ? 0 : ((r + c) % 5 == 0 ? 3 : 1));
            if (!ring) t->td = getTileDataById(1 + (r * 7 + c * 3 + (r * c) % 5) % 5);
            lv->setCell(r, c, t);
        }
    for (int id = 1; id <= 5; ++id) lv->availableTiles.push_back(getTileDataById(id));
    lv->availableBonuses = {getBonusDataById(101), getBonusDataById(103), getBonusDataById(104)};
    for (int c = 1; c <= 8; ++c) lv->tileCreators.push_back(lv->cellRef(1, c));
    // A plate on an unplayable ring cell can never be broken: the level stays in play.
    lv->cell(0, 0)->tileBack = getTileBack(2);
    if (!backGrounds->empty()) lv->backGround = backGrounds->first();
    lv->countMaths(200, 120);
    lv->czas = lv->maxCzas = 1000000;
    return lv;
}

// One frame as the game loop runs it, the flip apart.
void frameWork() {
    AspectCls();
    mainGame->update();
    mainGame->draw();
}

void startInPlay() {
    mainGame->setLevel(makeLevel());
    mainGame->setStartData();
    mainGame->prepare();
    // Past BEGIN and the intro, into play.
    for (int i = 0; i < 400; ++i) {
        frameWork();
        plat::flip(false);
    }
}

void BM_GameFrame(benchmark::State& state) {
    startInPlay();
    TLevel& lv = *mainGame->level;
    int moves = 0;
    std::size_t cmds = 0;
    long long drawCalls = 0;
    for (auto _ : state) {
        frameWork();
        state.PauseTiming();
        cmds += plat::headless::currentFrame().size();
        plat::flip(false);
        drawCalls += plat::lastFrameStats().drawCalls;
        if (benchplay::atRest(lv) && benchplay::playMove(lv)) ++moves;
        state.ResumeTiming();
    }
    state.counters["moves"] = moves;
    state.counters["draws_per_frame"] = benchmark::Counter(static_cast<double>(cmds) / state.iterations());
    state.counters["state"] = mainGame->state == U"NORMAL" ? 1 : 0;
    // Batches by the GL renderer's rule (a new one on every texture, blend or viewport change).
    state.counters["gl_draw_calls"] = benchmark::Counter(static_cast<double>(drawCalls) / state.iterations());
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_GameFrameWithFlip(benchmark::State& state) {
    startInPlay();
    TLevel& lv = *mainGame->level;
    for (auto _ : state) {
        frameWork();
        plat::flip(false);
        if (benchplay::atRest(lv)) benchplay::playMove(lv);
    }
}
BENCHMARK(BM_GameFrameWithFlip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The headless recorder's own share: the same number of picture draws as a game frame submits,
// each recorded with its full drawing state, without any game work.
void BM_RecorderOnly(benchmark::State& state) {
    const plat::PictureRef pic = plat::loadPicture(U"gfx/tiles/bauble_42.png");
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) plat::drawImage(pic, static_cast<float>(i % 800), 300.f);
        state.PauseTiming();
        plat::flip(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecorderOnly)->Arg(900)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return gamebench::runAfterStartUp(argc, argv, "qm-bench-home"); }
