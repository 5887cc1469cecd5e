// What the level editor does to a board: growing and trimming it round the painted backs, and
// drawing it with the editor's marks.
#include <algorithm>

#include "match3/TLevel.h"
#include "platform/Draw.h"
#include "platform/Font.h"

// --- growing and trimming --------------------------------------------------------------------

void TLevel::_EDITOR_reshape(int newRows, int newCols, int dr, int dc) {
    // The new grid keeps the full fieldRows x fieldCols size and stride, so cell() indexes it
    // unchanged; a reshape only alters how much of it rows and cols cover.
    std::vector<TTileRef> field(static_cast<std::size_t>(fieldRows * fieldCols));
    auto at = [&](int r, int c) -> TTileRef& { return field[static_cast<std::size_t>(r * fieldCols + c)]; };
    // Raw pointers suffice: a dropped cell is never moved out of gameField, so the old grid keeps
    // it alive until it is replaced below.
    std::vector<TTile*> dropped;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTileRef& t = gameField[static_cast<std::size_t>(r * fieldCols + c)];
            if (!t) continue;
            // Adding a column on the left passes dc = 1, so [3, 0] lands on [3, 1] and column 0 is
            // left to fill; removing one passes dc = -1, so column 0 maps to -1 and is dropped.
            const int nr = r + dr, nc = c + dc;
            if (nr >= 0 && nc >= 0 && nr < newRows && nc < newCols)
                at(nr, nc) = std::move(t);
            else
                dropped.push_back(t.get());
        }
    const TTileBackRef none = getTileBack(0);
    for (int r = 0; r < newRows; ++r)
        for (int c = 0; c < newCols; ++c) {
            // Besides the new line, this also fills any hole the old grid had, so afterwards every
            // place within rows x cols holds a cell.
            if (at(r, c)) continue;
            auto t = std::make_shared<TTile>();
            t->available = 0;
            t->tileBack = none;
            // Shown at once: the designer paints on these cells next.
            t->backAlpha = 1.f;
            t->backS = 1.f;
            at(r, c) = std::move(t);
        }
    if (!dropped.empty())
        std::erase_if(tileCreators, [&](const TTileRef& t) {
            return !t || std::find(dropped.begin(), dropped.end(), t.get()) != dropped.end();
        });
    if (over && std::find(dropped.begin(), dropped.end(), over.get()) != dropped.end()) over = nullptr;
    if (clicked && std::find(dropped.begin(), dropped.end(), clicked.get()) != dropped.end()) clicked = nullptr;
    gameField = std::move(field);
    rows = newRows;
    cols = newCols;
    _EDITOR_PutParent();
    countMaths(static_cast<int>(mX), static_cast<int>(mY));
}

// Needs the board to be held by a shared_ptr, else the links stay empty and _drawEditorInfo paints
// its red square on the cells. The link is weak so that board and cells do not keep each other
// alive.
int TLevel::_EDITOR_PutParent() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* t = cell(r, c)) t->_parent = weak_from_this();
    return 0;
}

int TLevel::_EDITOR_add_Tiles_Left() {
    if (cols < EDITOR_MAX_SIDE) _EDITOR_reshape(rows, cols + 1, 0, 1);
    return 0;
}

int TLevel::_EDITOR_add_Tiles_Right() {
    if (cols < EDITOR_MAX_SIDE) _EDITOR_reshape(rows, cols + 1, 0, 0);
    return 0;
}

int TLevel::_EDITOR_add_Tiles_Up() {
    if (rows < EDITOR_MAX_SIDE) _EDITOR_reshape(rows + 1, cols, 1, 0);
    return 0;
}

int TLevel::_EDITOR_add_Tiles_Down() {
    if (rows < EDITOR_MAX_SIDE) _EDITOR_reshape(rows + 1, cols, 0, 0);
    return 0;
}

// The result drives the loops in _EDITOR_CheckRemovedTile: 1 means a column went and the next may
// be tried, 0 means the minimum is reached and ends the loop.
int TLevel::_EDITOR_remove_Tiles_Left() {
    if (cols <= EDITOR_MIN_SIDE) return 0;
    _EDITOR_reshape(rows, cols - 1, 0, -1);
    return 1;
}

int TLevel::_EDITOR_remove_Tiles_Right() {
    if (cols <= EDITOR_MIN_SIDE) return 0;
    _EDITOR_reshape(rows, cols - 1, 0, 0);
    return 1;
}

int TLevel::_EDITOR_remove_Tiles_Up() {
    if (rows <= EDITOR_MIN_SIDE) return 0;
    _EDITOR_reshape(rows - 1, cols, -1, 0);
    return 1;
}

int TLevel::_EDITOR_remove_Tiles_down() {
    if (rows <= EDITOR_MIN_SIDE) return 0;
    _EDITOR_reshape(rows - 1, cols, 0, 0);
    return 1;
}

namespace {
bool emptyCell(const TTile* t) { return !t || !t->tileBack || t->tileBack->id == 0; }
}  // namespace

bool TLevel::_EDITOR_rowEmpty(int r) const {
    for (int c = 0; c < cols; ++c)
        if (!emptyCell(cell(r, c))) return false;
    return true;
}

bool TLevel::_EDITOR_colEmpty(int c) const {
    for (int r = 0; r < rows; ++r)
        if (!emptyCell(cell(r, c))) return false;
    return true;
}

// Both outer columns must be empty: once column 0 goes, column 1 takes over as the unplayable
// ring. The cell passed in plays no part.
int TLevel::_EDITOR_CheckRemovedLeft(TTile*) {
    if (cols < 2 || !_EDITOR_colEmpty(0) || !_EDITOR_colEmpty(1)) return 0;
    return _EDITOR_remove_Tiles_Left();
}

int TLevel::_EDITOR_CheckRemovedRight(TTile*) {
    if (cols < 2 || !_EDITOR_colEmpty(cols - 1) || !_EDITOR_colEmpty(cols - 2)) return 0;
    return _EDITOR_remove_Tiles_Right();
}

int TLevel::_EDITOR_CheckRemovedUp(TTile*) {
    if (rows < 2 || !_EDITOR_rowEmpty(0) || !_EDITOR_rowEmpty(1)) return 0;
    return _EDITOR_remove_Tiles_Up();
}

int TLevel::_EDITOR_CheckRemovedDown(TTile*) {
    if (rows < 2 || !_EDITOR_rowEmpty(rows - 1) || !_EDITOR_rowEmpty(rows - 2)) return 0;
    return _EDITOR_remove_Tiles_down();
}

// With 10 columns and backs in columns 3 to 7, the left loop removes two columns, leaving the
// backs in 1 to 5 of 8, and the right loop removes one, leaving 7 with an empty column on each
// side. Each pass takes a line away and the minimum size stops it, so even a board without backs
// ends, at 6 x 6.
int TLevel::_EDITOR_CheckRemovedTile(TTile* t) {
    while (_EDITOR_CheckRemovedLeft(t) == 1) {
    }
    while (_EDITOR_CheckRemovedRight(t) == 1) {
    }
    while (_EDITOR_CheckRemovedUp(t) == 1) {
    }
    while (_EDITOR_CheckRemovedDown(t) == 1) {
    }
    return 0;
}

// With 10 rows and 20 columns, [0, 5] is accepted because only a row is needed, but [0, 0] is
// refused because it would also need a 21st column.
bool TLevel::_EDITOR_canGrowRound(const TTile* t) const {
    if (!t) return false;
    const int r = t->row(), c = t->col();
    const bool onSide = c == 0 || c == cols - 1, onEnd = r == 0 || r == rows - 1;
    return (!onSide || cols < EDITOR_MAX_SIDE) && (!onEnd || rows < EDITOR_MAX_SIDE);
}

int TLevel::_EDITOR_CheckAddedTile(TTile* t) {
    if (!t) return 0;
    // Position and bounds are taken before any growth, since adding a line on the left shifts the
    // cells and raises cols. A corner cell grows the board in both directions.
    const int r = t->row(), c = t->col();
    const int R = rows - 1, C = cols - 1;
    const bool left = c == 0, right = c == C;
    if (left)
        _EDITOR_add_Tiles_Left();
    else if (right)
        _EDITOR_add_Tiles_Right();
    if (r == 0)
        _EDITOR_add_Tiles_Up();
    else if (r == R)
        _EDITOR_add_Tiles_Down();
    // Covers the case where nothing grew, as _EDITOR_reshape, which also sets the links, has then
    // not run.
    _EDITOR_PutParent();
    return 0;
}

// --- drawing ---------------------------------------------------------------------------------

void TLevel::draw_editor() {
    _drawBack();
    _drawTilesBack();
    // Draw state carries over from call to call, so rotation is zeroed before each following
    // layer.
    plat::setRotation(0.f);
    _drawTiles();
    plat::setRotation(0.f);
    _drawTilesEditorInfo();
}

void TLevel::_drawTilesEditorInfo() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* t = cell(r, c)) t->_drawEditorInfo();
}

void TTile::_drawEditorInfo() {
    // A cell without a living board cannot look up the creators, so it gets a half-transparent red
    // square of 42 pixels centred on it instead.
    const std::shared_ptr<TLevel> board = _parent.lock();
    if (!board) {
        plat::setColor(255, 0, 0);
        plat::setAlpha(0.5f);
        plat::drawRect(x - 21.f, y - 21.f, 42.f, 42.f);
        plat::setAlpha(1.f);
        plat::setColor(255, 255, 255);
        return;
    }
    const auto& creators = board->tileCreators;
    // Creators are matched by identity: tileCreators holds the same cell objects as the grid,
    // which is why _EDITOR_reshape must remove dropped cells from it.
    const bool creator =
        std::any_of(creators.begin(), creators.end(), [this](const TTileRef& t) { return t.get() == this; });
    if (!creator) return;
    plat::setColor(0, 0, 0);
    // Four black copies, each one pixel off diagonally, form an outline that keeps the red letter
    // readable on any back.
    for (auto [dx, dy] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
        plat::drawText(U"C", x + dx, y + dy);
    plat::setColor(255, 0, 0);
    plat::drawText(U"C", x, y);
    plat::setColor(255, 255, 255);
}
