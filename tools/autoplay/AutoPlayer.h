// An automatic player for tests and tools: it takes the swaps the board's own move search
// offers and plays them through the swap controller until the level is won or its move budget
// runs out. Header only; it runs on the headless backend with the fake clock.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "framework/TDeltaTime.h"
#include "framework/TParticle.h"
#include "match3/TFlyingTile.h"
#include "match3/TLevel.h"
#include "match3/TMatch3Game.h"
#include "match3/TMatch3Host.h"
#include "platform/Headless.h"

class TAutoPlayer : public TMatch3Host {
public:
    struct Move {
        int r1, c1, r2, c2;
    };
    struct Result {
        bool won = false;
        int moves = 0;
        int frames = 0;
    };

    std::optional<Move> offered;  // the move the search offered last
    TMatch3Game game;
    int frameMs = 16;
    // 1: play the move the search offered. More: ask the search this many times and play the
    // offered move that breaks the most plate layers, or fire a bonus that reaches a plate.
    int samples = 1;

    // Every move the search offers is remembered (the hint itself still arms as usual).
    void setMatch(int r1, int c1, int r2, int c2, const UString& kier) override {
        offered = Move{r1, c1, r2, c2};
        if (collecting) sampled.push_back(*offered);
        TMatch3Host::setMatch(r1, c1, r2, c2, kier);
    }

    // Plate layers under the unchained cells of the runs the move would make.
    int plateGain(const Move& m) {
        TLevel& lv = *level;
        lv.zamien(m.r1, m.c1, m.r2, m.c2);
        int gain = 0;
        for (TTile* t : {lv.cell(m.r1, m.c1), lv.cell(m.r2, m.c2)})
            for (TTile* x : lv.checkSimpleMatch(t))
                if (x->_lancuch == 0) gain += x->matches;
        lv.zamien(m.r2, m.c2, m.r1, m.c1);
        return gain;
    }

    TTileRef lowestBonus() {
        TLevel& lv = *level;
        for (int r = lv.rows - 1; r >= 0; --r)
            for (int c = 0; c < lv.cols; ++c) {
                TTile* b = lv.cell(r, c);
                if (b && b->td && b->td->id >= 101 && b->_lancuch == 0) return lv.cellRef(r, c);
            }
        return nullptr;
    }

    // A bonus tile whose reach (its row and column, or its square) holds a plate layer.
    TTileRef usefulBonus() {
        TLevel& lv = *level;
        for (int r = 0; r < lv.rows; ++r)
            for (int c = 0; c < lv.cols; ++c) {
                TTile* b = lv.cell(r, c);
                if (!b || !b->td || b->td->id < 101 || b->_lancuch != 0) continue;
                const int m = std::max(1, b->td->moc);
                for (int i = 0; i < lv.rows; ++i)
                    for (int j = 0; j < lv.cols; ++j) {
                        TTile* t = lv.cell(i, j);
                        if (!t || t->matches == 0 || t->_lancuch != 0) continue;
                        const int dr = std::abs(i - r), dc = std::abs(j - c);
                        if ((dr <= m && dc <= m) || (dr == 0 && dc <= m) || (dc == 0 && dr <= m))
                            return lv.cellRef(r, c);
                    }
            }
        return nullptr;
    }

    // True when nothing moves, fades, changes or grows, so a swap may be made.
    static bool atRest(const TLevel& lv) {
        if (lv.shuffle == 1 || !flyingTilesList().empty()) return false;
        for (int r = 0; r < lv.rows; ++r)
            for (int c = 0; c < lv.cols; ++c) {
                const TTile* t = lv.cell(r, c);
                if (t && (!t->state.empty() || t->s != t->ds)) return false;
            }
        return true;
    }

    // One frame: the clock moves on, the controller runs the board, particles move, and at rest
    // the last offered move is played as two clicks. Returns true when a move was made.
    bool step() {
        if (!level) return false;
        plat::headless::advanceClock(frameMs);
        game.update();
        _updateParticles(nullptr);
        _updateParticles(pointsParticles.get());
        _updateParticles(chainParticles.get());
        _updateParticles(textParticles.get());
        if (!offered || level->win == 1 || !atRest(*level)) return false;
        Move m = *offered;
        offered.reset();
        if (samples > 1) {
            if (TTileRef b = usefulBonus()) {
                game.clickTile(b);
                game.clickTile(b);  // a selected bonus fires when clicked again
                return true;
            }
            sampled.clear();
            collecting = true;
            for (int i = 1; i < samples; ++i) level->_updateTilesMatches();
            collecting = false;
            offered.reset();
            int best = plateGain(m);
            for (const Move& c : sampled) {
                const int g = plateGain(c);
                if (g > best) {
                    best = g;
                    m = c;
                }
            }
            // No move reaches a plate: a bonus fired low on the board stirs the tiles instead.
            if (best == 0)
                if (TTileRef b = lowestBonus()) {
                    game.clickTile(b);
                    game.clickTile(b);
                    return true;
                }
        }
        TTileRef a = level->cellRef(m.r1, m.c1);
        TTileRef b = level->cellRef(m.r2, m.c2);
        if (!a || !b) return false;
        game.clickTile(a);
        game.clickTile(b);
        return true;
    }

    // Plays the board until it is won, the move budget is used or frameCap frames have passed.
    Result play(std::shared_ptr<TLevel> board, int moveBudget, int frameCap = 200000) {
        begin(std::move(board));
        Result res;
        while (res.frames < frameCap) {
            ++res.frames;
            if (level->win == 1) {
                res.won = true;
                break;
            }
            if (res.moves >= moveBudget && atRest(*level)) break;
            if (res.moves < moveBudget && step())
                ++res.moves;
            else if (res.moves >= moveBudget)
                step();
        }
        if (level->win == 1) res.won = true;
        return res;
    }

    void begin(std::shared_ptr<TLevel> board) {
        level = std::move(board);
        game.setLevel(level);
        level->hold = 0;
        match3Host = this;
        offered.reset();
    }

private:
    bool collecting = false;
    std::vector<Move> sampled;
};
