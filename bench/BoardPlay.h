// Play for the benchmarks: whether the board rests, and a move that lines up three.
#pragma once

#include <utility>

#include "match3/TFlyingTile.h"
#include "match3/TLevel.h"
#include "match3/TMainGame.h"
#include "match3/TMatch3Game.h"

namespace benchplay {

// At rest means no shuffle or hold is on, no tile is flying, and every tile present has an empty
// state and s equal to ds. Null cells are skipped.
inline bool atRest(const TLevel& lv) {
    if (lv.shuffle == 1 || lv.hold == 1 || !flyingTilesList().empty()) return false;
    for (int r = 0; r < lv.rows; ++r)
        for (int c = 0; c < lv.cols; ++c)
            if (const TTile* t = lv.cell(r, c); t && (!t->state.empty() || t->s != t->ds)) return false;
    return true;
}

// Swaps the first pair of neighbours that lines up three.
inline bool playMove(TLevel& lv) {
    // Looking only right and down tests each neighbouring pair once, row by row.
    for (int r = 0; r < lv.rows; ++r)
        for (int c = 0; c < lv.cols; ++c)
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                if (r + dr >= lv.rows || c + dc >= lv.cols) continue;
                TTile* a = lv.cell(r, c);
                TTile* b = lv.cell(r + dr, c + dc);
                if (!a || !b || !a->td || !b->td || !a->available || !b->available || a->_lancuch || b->_lancuch)
                    continue;
                // Only td is exchanged for the trial, and it is put back before setChange runs, so
                // the game gets the two cells as they were and makes the move itself.
                std::swap(a->td, b->td);
                const bool hit = lv.checkSimpleMatch(a).size() >= 3 || lv.checkSimpleMatch(b).size() >= 3;
                std::swap(a->td, b->td);
                if (hit) {
                    mainGame->match3->setChange(lv.cellRef(r, c), lv.cellRef(r + dr, c + dc));
                    return true;
                }
            }
    // Without a hit the board is left as it was found.
    return false;
}

}  // namespace benchplay
