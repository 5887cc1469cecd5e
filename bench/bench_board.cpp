// Board frame passes per second: a 10 x 10 level in play (creators refilling, the automatic
// player swapping whenever the board rests, particles on), headless with the fake clock.
// Level files written and read back, at the usual and the largest board size.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tools/autoplay/AutoPlayer.h"
#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "framework/TParticle.h"
#include "match3/TFlyingTile.h"
#include "match3/TLevel.h"
#include "match3/TLevelManager.h"
#include "match3/TTileData.h"
#include "platform/Headless.h"
#include "platform/Rng.h"

namespace {

void makeCatalogue() {
    createTileCatalogues();
    for (int id = 1; id <= 5; ++id) {
        auto t = std::make_shared<TTileData>();
        t->id = id;
        t->partN = 11;
        t->punkty = 10;
        t->rgb = createRGB(220, 120, 60);
        tilesData->addLast(t);
    }
    for (auto [id, m] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 2}}) {
        auto b = std::make_shared<TTileBack>();
        b->id = id;
        b->matches = m;
        tilesBacks->addLast(b);
    }
    for (auto [id, m] : {std::pair{101, 1}, {103, 3}, {104, 3}, {107, 3}}) {
        auto b = std::make_shared<TTileData>();
        b->id = id;
        b->moc = m;
        b->maxFrames = 8;
        listaBonusow->addLast(b);
    }
}

std::shared_ptr<TLevel> makeLevel(int n = 10) {
    auto lv = std::make_shared<TLevel>();
    lv->typ = U"MATCH-3";
    lv->rows = lv->cols = n;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            auto t = std::make_shared<TTile>();
            const bool ring = r == 0 || c == 0 || r == n - 1 || c == n - 1;
            t->available = ring ? 0 : 1;
            t->tileBack = getTileBack(ring ? 0 : 1);
            if (!ring) t->td = getTileDataById(1 + (r * 7 + c * 3 + (r * c) % 5) % 5);
            lv->setCell(r, c, t);
        }
    for (int id = 1; id <= 5; ++id) lv->availableTiles.push_back(getTileDataById(id));
    lv->availableBonuses = {getBonusDataById(101), getBonusDataById(103), getBonusDataById(104)};
    for (int c = 1; c <= 8; ++c) lv->tileCreators.push_back(lv->cellRef(1, c));
    // A plate on an unplayable ring cell can never be broken: the level stays in play.
    lv->cell(0, 0)->tileBack = getTileBack(2);
    lv->countMaths(200, 120);
    return lv;
}

void BM_BoardFramePass(benchmark::State& state) {
    plat::headless::enable();
    plat::headless::setClock(100000);
    plat::seedRnd(7);
    delta = 1.f;
    draw_particles = 1;
    TLevel::mainX = 400.f;
    TLevel::mainY = 340.f;
    makeCatalogue();
    resetFlyingTiles();
    particlesList = std::make_unique<TParticleList>();
    TAutoPlayer player;
    player.begin(makeLevel());
    int moves = 0;
    for (auto _ : state)
        if (player.step()) ++moves;
    state.SetItemsProcessed(state.iterations());
    state.counters["moves"] = moves;
    state.counters["particles"] = particlesList->count();
    match3Host = nullptr;
    resetFlyingTiles();
}
BENCHMARK(BM_BoardFramePass)->MinTime(2.0);

// A level file written to text and read back into a board: the everyday 10 x 10 and the
// largest board a file may hold.
void BM_LevelFileRoundTrip(benchmark::State& state) {
    plat::headless::enable();
    makeCatalogue();
    auto bg = std::make_shared<TBackGround>();
    bg->id = 1;
    backGrounds->addLast(bg);
    const auto lv = makeLevel(static_cast<int>(state.range(0)));
    lv->backGround = bg;
    for (auto _ : state) {
        TKVTFile out;
        out.setString(U"Level::typ", lv->typ);
        lv->_saveMatch3(out);
        TKVTFile back;
        back.loadFromText(out.toText());
        benchmark::DoNotOptimize(TLevelManager::loadLevelFrom(back));
        plat::headless::clearRecords();
    }
}
BENCHMARK(BM_LevelFileRoundTrip)->Arg(10)->Arg(TLevel::MAX_FIELD)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
