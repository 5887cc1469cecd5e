// A player that aims at the plates: at rest it tries every swap (and every bonus on the board)
// and takes the one that breaks the most plate layers and chains, as a player who looks at the
// board would. Used to judge the quest's time limits; header only, headless, fake clock.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "../autoplay/AutoPlayer.h"
#include "match3/TTile.h"
#include "match3/TTileData.h"
#include "platform/Rng.h"

class TGreedyPlayer : public TAutoPlayer {
public:
    struct Choice {
        int r1 = -1, c1 = -1, r2 = -1, c2 = -1;  // r2 < 0: fire the bonus at [r1, c1]
        int score = -1;
    };

    // Worth of destroying one cell: plate layers first, chains next, any tile a little.
    static int cellWorth(const TTile* t) {
        if (!t || !t->available) return 0;
        int w = 1;
        if (t->tileBack && t->tileBack->id > 1 && t->_lancuch == 0) w += 10 * t->matches;
        w += 6 * t->_lancuch;
        return w;
    }

    int areaWorth(int r0, int c0, int r1, int c1) const {
        int w = 0;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (level->inGrid(r, c)) w += cellWorth(level->cell(r, c));
        return w;
    }

    int bonusWorth(const TTile* t) const {
        const int id = t->kindId();
        const int m = t->td ? t->td->moc : 0;
        const int r = static_cast<int>(t->r), c = static_cast<int>(t->c);
        if (id == 101 || id == 105 || id == 111) return areaWorth(r - m, c - m, r + m, c + m);
        if (id == 102 || id == 106 || id == 112)
            return areaWorth(r - m, c, r + m, c) + areaWorth(r, c - m, r, c + m);
        if (id == 103 || id == 109) return areaWorth(r - m, c, r + m, c);
        if (id == 104 || id == 110) return areaWorth(r, c - m, r, c + m);
        if (id == 107 || id == 108) return 2 * m;
        return 0;
    }

    int listWorth(const TTileList& a, const TTileList& b) const {
        std::set<const TTile*> seen;
        int w = 0;
        for (const TTileList* l : {&a, &b})
            for (const TTile* t : *l)
                if (seen.insert(t).second) w += cellWorth(t);
        if (a.size() + b.size() >= 4) w += 4;  // a bonus comes with it
        return w;
    }

    Choice choose() {
        Choice best;
        int ties = 0;
        auto consider = [&](Choice c) {
            if (c.score > best.score) {
                best = c;
                ties = 1;
            } else if (c.score == best.score && plat::rand(1, ++ties) == 1) {
                best = c;
            }
        };
        for (int r = 0; r < level->rows; ++r)
            for (int c = 0; c < level->cols; ++c) {
                TTile* a = level->cell(r, c);
                if (!a || !a->available || !a->td || a->_lancuch) continue;
                if (a->kindId() > 100) {
                    consider({r, c, -1, -1, bonusWorth(a)});
                    continue;
                }
                for (int d = 0; d < 2; ++d) {
                    const int r2 = r + d, c2 = c + 1 - d;
                    TTile* b = level->cell(r2, c2);
                    if (!level->inGrid(r2, c2) || !b || !b->available || !b->td || b->_lancuch) continue;
                    if (b->kindId() > 100) continue;  // counted as the bonus's own firing
                    level->zamien(r, c, r2, c2);
                    const TTileList la = level->checkSimpleMatch(a);
                    const TTileList lb = level->checkSimpleMatch(b);
                    level->zamien(r2, c2, r, c);
                    if (la.empty() && lb.empty()) continue;
                    consider({r, c, r2, c2, listWorth(la, lb)});
                }
            }
        return best;
    }

    // One frame without a move.
    void idleFrame() {
        plat::headless::advanceClock(frameMs);
        game.update();
        _updateParticles(nullptr);
        _updateParticles(pointsParticles.get());
        _updateParticles(chainParticles.get());
        _updateParticles(textParticles.get());
        offered.reset();
    }

    int restFrames = 0;  // frames in a row the board has been at rest

    // One frame; once the board has rested for a few frames (a landing flight may leave cells
    // that only start to fall in the next frame) the best swap is played (two clicks), or the
    // best bonus fired.
    bool stepGreedy() {
        if (!level) return false;
        idleFrame();
        restFrames = atRest(*level) ? restFrames + 1 : 0;
        if (level->win == 1 || restFrames < 3) return false;
        restFrames = 0;
        const Choice ch = choose();
        if (ch.score < 0) return false;
        TTileRef a = level->cellRef(ch.r1, ch.c1);
        if (!a) return false;
        game.clickTile(a);
        if (ch.r2 < 0) {
            game.clickTile(a);  // a second click on the selected bonus sets it off
        } else {
            TTileRef b = level->cellRef(ch.r2, ch.c2);
            if (!b) return false;
            game.clickTile(b);
        }
        return true;
    }

    Result playGreedy(std::shared_ptr<TLevel> board, int moveBudget, int frameCap = 200000) {
        begin(std::move(board));
        Result res;
        while (res.frames < frameCap && level->win != 1) {
            ++res.frames;
            if (res.moves < moveBudget) {
                if (stepGreedy()) ++res.moves;
            } else {
                if (atRest(*level)) break;
                idleFrame();
            }
        }
        res.won = level->win == 1;
        return res;
    }
};
