// Test boards: a small catalogue of kinds and backs, boards drawn from character maps, a
// recording sound manager and a frame driver that scripts the mouse through the controller.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/TDeltaTime.h"
#include "screen/TGlobalSnd.h"
#include "framework/TMouse.h"
#include "framework/TParticle.h"
#include "match3/TFlyingTile.h"
#include "match3/TLevel.h"
#include "match3/TMatch3Game.h"
#include "match3/TMatch3Host.h"
#include "match3/TTileData.h"
#include "match3/TTileMatch.h"
#include "platform/Headless.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Rng.h"

namespace m3test {

// Records every effect id instead of playing it.
class RecordingSnd : public TGlobalSnd {
public:
    std::vector<UString> played;
    void playMySound(const UString& id) override { played.push_back(id); }
    int count(const UString& id) const {
        int n = 0;
        for (const auto& p : played) n += (p == id);
        return n;
    }
    int countPrefix(const UString& prefix) const {
        int n = 0;
        for (const auto& p : played) n += (p.rfind(prefix, 0) == 0);
        return n;
    }
};

// Ordinary kinds 1..6 (kinds 1..4 pay 10 points, 5 and 6 pay 5); backs 0 (none), 1 (plain),
// 2 (purple plate, one layer), 3 (gold plate, two layers); bonus kinds 101 bomb (power 1),
// 102 cross (1), 103 column (3), 104 row (3), 105 bomb (2), 107 vanish (3); background 1.
inline void makeCatalogue() {
    createTileCatalogues();
    for (int id = 1; id <= 6; ++id) {
        auto t = std::make_shared<TTileData>();
        t->id = id;
        t->partN = id <= 4 ? 11 : 12;
        t->punkty = pointsForPicture(t->partN);
        t->rgb = createRGB(200, 100, 50);
        tilesData->addLast(t);
    }
    const int backs[4][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}};
    for (const auto& b : backs) {
        auto k = std::make_shared<TTileBack>();
        k->id = b[0];
        k->matches = b[1];
        tilesBacks->addLast(k);
    }
    const int bonuses[6][2] = {{101, 1}, {102, 1}, {103, 3}, {104, 3}, {105, 2}, {107, 3}};
    for (const auto& b : bonuses) {
        auto k = std::make_shared<TTileData>();
        k->id = b[0];
        k->moc = b[1];
        k->maxFrames = 8;
        listaBonusow->addLast(k);
    }
    auto bg = std::make_shared<TBackGround>();
    bg->id = 1;
    bg->url = U"gfx/none.jpg";
    backGrounds->addLast(bg);
}

// Map characters: '#' a cell outside the playable area, '.' an empty playable cell, '1'..'6'
// ordinary kinds, 'B' bomb 101, 'X' cross 102, 'V' column 103, 'H' row 104, 'W' vanish 107.
inline int kindOf(char ch) {
    switch (ch) {
        case 'B': return 101;
        case 'X': return 102;
        case 'V': return 103;
        case 'H': return 104;
        case 'W': return 107;
        default: return (ch >= '1' && ch <= '9') ? ch - '0' : 0;
    }
}

// A board without plates counts as won, so a board in play keeps a gold plate at [1, 1] unless
// asked not to.
inline std::shared_ptr<TLevel> makeBoard(const std::vector<std::string>& map, bool keepPlate = true) {
    auto lv = std::make_shared<TLevel>();
    lv->typ = U"MATCH-3";
    lv->rows = static_cast<int>(map.size());
    lv->cols = static_cast<int>(map[0].size());
    for (int r = 0; r < lv->rows; ++r)
        for (int c = 0; c < lv->cols; ++c) {
            const char ch = map[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            auto t = std::make_shared<TTile>();
            t->available = ch == '#' ? 0 : 1;
            t->tileBack = getTileBack(ch == '#' ? 0 : 1);
            if (ch != '#' && ch != '.') t->td = getTileDataById(kindOf(ch));
            lv->setCell(r, c, t);
        }
    if (keepPlate) lv->cell(1, 1)->tileBack = getTileBack(3);
    for (int id = 1; id <= 6; ++id) lv->availableTiles.push_back(getTileDataById(id));
    lv->countMaths(200, 120);
    return lv;
}

// A board of rows x cols with the ring unavailable and a checkerboard of kinds 5 and 6 inside:
// no run anywhere and a move at every cell.
inline std::vector<std::string> checkerMap(int rows, int cols) {
    std::vector<std::string> m(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '#'));
    for (int r = 1; r < rows - 1; ++r)
        for (int c = 1; c < cols - 1; ++c) m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ((r + c) % 2) ? '6' : '5';
    return m;
}

inline void setPlate(TLevel& lv, int r, int c, int backId) {
    TTile* t = lv.cell(r, c);
    t->tileBack = getTileBack(backId);
    t->matches = t->tileBack ? t->tileBack->matches : 0;
}

class BoardTest : public ::testing::Test {
protected:
    TMatch3Host host;
    RecordingSnd* snd = nullptr;
    TMatch3Game game;
    std::shared_ptr<TLevel> lv;

    void SetUp() override {
        plat::headless::enable();
        plat::headless::setClock(100000);
        plat::seedRnd(12345);
        delta = 1.f;
        TLevel::mainX = 400.f;
        TLevel::mainY = 340.f;
        TLevel::maxTileW = TLevel::maxTileH = 64.f;
        makeCatalogue();
        resetFlyingTiles();
        particlesList = std::make_unique<TParticleList>();
        draw_particles = 1;
        host.punktyZebrane = host.gwiazdkiZebrane = 0;
        host.EVENT_MATCH = host.EVENT_SPEC_TILE_MATCH = host.EVENT_CHAIN_MATCH = 0;
        host.tileMatch = std::make_shared<TTileMatch>();
        host.pointsParticles = std::make_shared<TParticleList>();
        host.chainParticles = std::make_shared<TParticleList>();
        host.textParticles = std::make_shared<TParticleList>();
        match3Host = &host;
        auto s = std::make_unique<RecordingSnd>();
        snd = s.get();
        globalSnd = std::move(s);
        mouse = std::make_unique<TMouse>();
    }

    void TearDown() override {
        match3Host = nullptr;
        globalSnd.reset();
        mouse.reset();
        resetFlyingTiles();
        host.level.reset();
        game.level.reset();
        lv.reset();
    }

    void use(std::shared_ptr<TLevel> board) {
        lv = std::move(board);
        host.level = lv;
        game.setLevel(lv);
    }

    TTile* at(int r, int c) { return lv->cell(r, c); }
    int kind(int r, int c) { return lv->cell(r, c)->kindId(); }

    // One game frame: the clock moves on, the mouse is read, the controller runs the board.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            plat::headless::advanceClock(16);
            mouse->update();
            game.update();
        }
    }
    // Only the board's frame pass (no input).
    void pass(int n = 1) {
        for (int i = 0; i < n; ++i) {
            plat::headless::advanceClock(16);
            lv->update();
        }
    }

    void pointAt(int r, int c, float dx = 0.f, float dy = 0.f) {
        plat::headless::mouseMoveVirtual(at(r, c)->x + dx, at(r, c)->y + dy);
    }
    // A full click (press and release) on a cell, acted on in the next frame.
    void clickCell(int r, int c) {
        pointAt(r, c);
        plat::headless::mousePress(1);
        plat::headless::mouseRelease(1);
        frame();
    }
    int now() const { return plat::millisecs(); }
};

}  // namespace m3test
