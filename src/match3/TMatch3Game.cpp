// The swap input controller: clicks select, deselect (firing a selected bonus) or swap; a held
// press dragged 8 pixels toward a neighbour swaps with it.
#include "match3/TMatch3Game.h"

#include <cstdlib>

#include "framework/TMouse.h"
#include "match3/TFlyingTile.h"
#include "platform/Input.h"

// Turns mouse presses on the board into selections, bonus firings and swaps of neighbouring cells.
// Each update first lets the board find the cell under the pointer, then handles a fresh press as
// a click and a held, moved press as a drag. The press position and the pressed cell are kept from
// the press until release or until a drag swap, since the drag is measured from them. The
// selection is stored both here and in the board, and the two copies are changed together.
void TMatch3Game::setLevel(std::shared_ptr<TLevel> board) {
    level = std::move(board);
    // Cells of the board before are never acted on with this one: a button held through a level
    // change would otherwise swap an old cell with a new one.
    over = nullptr;
    clicked = nullptr;
    lastOver = nullptr;
    _over = nullptr;
}

void TMatch3Game::update() {
    _updateLevel();
    _updateState();
}

void TMatch3Game::_updateState() {
    if (plat::upper(state) == U"PLAY") __update_PLAY();
}

void TMatch3Game::__update_PLAY() { _updateLevel(); }

void TMatch3Game::draw() {
    if (level) level->draw();
}

void TMatch3Game::_updateLevel() {
    over = nullptr;
    if (!level) return;
    // The board's update comes first because the hovered cell is read from it on the next line.
    level->update();
    over = level->over;
    if (over && mouse && mouse->leftPressed != 0) {
        clickTile(over);
        mx = static_cast<float>(mouse->x);
        my = static_cast<float>(mouse->y);
        _over = over;
    }
    // With the button up, both the hovered and the pressed cell are dropped, so no drag can start
    // without a new press.
    if (!plat::mouseDown(1)) {
        over = nullptr;
        _over = nullptr;
    }
    if (mouse && mouse->leftHolded == 1 && over &&
        (static_cast<float>(mouse->x) != mx || static_cast<float>(mouse->y) != my)) {
        // The drag belongs to the cell that was pressed, even if the pointer has already moved
        // onto a neighbour.
        over = _over;
        checkMove2();
    }
    lastOver = over;
}

void TMatch3Game::checkMove2() {
    TTileRef P = over;
    if (!P || !mouse || !level) return;
    const int dx = static_cast<int>(static_cast<float>(mouse->x) - mx);
    const int dy = static_cast<int>(static_cast<float>(mouse->y) - my);
    const int r = P->row(), c = P->col();
    TTileRef target;
    // The longer direction wins and a tie counts as vertical: dx = -10, dy = 3 picks the left
    // neighbour, while 8 and 8 picks the one below. The outermost rows and columns are never a
    // target: with 10 columns a sideways drag can reach columns 1 to 8.
    if (std::abs(dx) > std::abs(dy)) {
        if (dx <= -8 && c > 1)
            target = level->cellRef(r, c - 1);
        else if (dx >= 8 && c < level->cols - 2)
            target = level->cellRef(r, c + 1);
    } else {
        if (dy <= -8 && r > 1)
            target = level->cellRef(r - 1, c);
        else if (dy >= 8 && r < level->rows - 2)
            target = level->cellRef(r + 1, c);
    }
    if (!target) return;
    lastOver = target;
    move();
    over = nullptr;
    lastOver = nullptr;
    // The platform's flush leaves the button held, so the pressed cell is dropped as well:
    // one press makes at most one drag swap.
    _over = nullptr;
    mx = my = 0.f;
    plat::flushMouse();
}

void TMatch3Game::move() {
    if (over && lastOver && checkTilesPositionRange(over.get(), lastOver.get())) setChange(over, lastOver);
}

void TMatch3Game::clickTile(const TTileRef& t) {
    if (!t) return;
    if (clicked == t)
        odznacz();
    else if (!clicked)
        setClicked(t);
    else if (checkClickedTilePosition(t.get()))
        setChange(clicked, t);
    else
        setClicked(t);
}

void TMatch3Game::setClicked(const TTileRef& t) {
    clicked = t;
    if (level) level->clicked = t;
    if (t) t->clickMe();
}

void TMatch3Game::odznacz() {
    if (!clicked) return;
    checkIfBonus(clicked.get());
    clicked = nullptr;
    if (level) level->clicked = nullptr;
}

// Kinds from 101 up are bonuses. Destroying one is what fires it, once the tile's destroy step
// runs.
int TMatch3Game::checkIfBonus(TTile* t) {
    if (t && t->td && t->td->id >= 101) {
        t->destroy(0);
        return 1;
    }
    return 0;
}

void TMatch3Game::setChange(const TTileRef& a, const TTileRef& b) {
    if (!a || !b) return;
    if (!a->td || !b->td) {
        clicked = nullptr;
        if (level) level->clicked = nullptr;
        return;
    }
    // A chained tile cannot be swapped. The selection is kept here, unlike in the case of a
    // missing kind above.
    if (a->_lancuch != 0 || b->_lancuch != 0) return;
    createChangingTiles(a.get(), b.get());
    clicked = nullptr;
    if (level) level->clicked = nullptr;
}

int TMatch3Game::checkClickedTilePosition(TTile* t) { return checkTilesPositionRange(clicked.get(), t); }

int TMatch3Game::checkTilesPositionRange(TTile* a, TTile* b) {
    if (!a || !b) return 0;
    const int dr = std::abs(a->row() - b->row()), dc = std::abs(a->col() - b->col());
    // Exactly one step along one axis counts: the same cell and diagonal neighbours give 0.
    return ((dr == 0 && dc == 1) || (dc == 0 && dr == 1)) ? 1 : 0;
}

bool TMatch3Game::still() const {
    if (!level || level->hold == 1 || level->shuffle == 1 || clicked || _over) return false;
    if (!flyingTilesList().empty()) return false;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c) {
            const TTile* t = level->cell(r, c);
            if (t && !t->state.empty()) return false;
        }
    return true;
}
