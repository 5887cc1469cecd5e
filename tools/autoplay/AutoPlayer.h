// An automatic player for tests and tools: it takes the swaps the board's own move search
// offers and plays them through the swap controller until the level is won or its move budget
// runs out. Header only; it runs on the headless backend with the fake clock.
#pragma once

#include <memory>
#include <optional>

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

    // Every move the search offers is remembered (the hint itself still arms as usual).
    void setMatch(int r1, int c1, int r2, int c2, const UString& kier) override {
        offered = Move{r1, c1, r2, c2};
        TMatch3Host::setMatch(r1, c1, r2, c2, kier);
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
        const Move m = *offered;
        offered.reset();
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
};
