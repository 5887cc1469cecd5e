// Shared by the tree-screen tests (headless and in a real window): points of the tree found
// through the screen's own piece test.
#pragma once

#include <cstdlib>

#include "tree/TTreeScreen.h"

namespace treetest {

struct Pt {
    int x = 0, y = 0;
};

inline bool onTree(int x, int y) {
    for (int i = 0; i < 5; ++i)
        if (treeScreen->onPiece(i, static_cast<float>(x), static_cast<float>(y))) return true;
    return false;
}

// The point of the tree nearest to (x, y), searched on growing squares.
inline Pt treePoint(int x, int y) {
    for (int r = 0; r < 200; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if ((std::abs(dx) == r || std::abs(dy) == r) && onTree(x + dx, y + dy)) return {x + dx, y + dy};
    return {x, y};
}

}  // namespace treetest
