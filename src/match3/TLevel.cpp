// The board: layout, the frame pass, matching, removal, the win test, bonuses, gravity and
// refill, the move search and shuffle, intro, outro, blink and glow, and the level file.
#include "match3/TLevel.h"

#include <algorithm>
#include <cmath>

#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "framework/TParticle.h"
#include "framework/TSnow.h"
#include "match3/TFlyingTile.h"
#include "match3/TMatch3Host.h"
#include "match3/TTileMatch.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Font.h"
#include "platform/Rng.h"
#include "platform/System.h"
#include "screen/TGlobalSnd.h"

// Runs the match board, a grid of cells stored row by row in gameField with rows by cols of it in
// play. update is the frame pass: tile states, gravity through moveTile, the win test, and a move
// search once nothing is in the air. The search passes a hint to the host or starts a shuffle,
// during which update takes a shorter path. checkMatch finds runs and eraseTiles removes them.
// _loadMatch3Level fills the cells first, and then enforceRing and countMaths finish the board.
float TLevel::mainX = 0.f;
float TLevel::mainY = 0.f;
float TLevel::maxTileW = 0.f;
float TLevel::maxTileH = 0.f;
float TLevel::scale = 0.f;
float TLevel::tileW = 0.f;
float TLevel::tileH = 0.f;
std::vector<TTileRef> TLevel::listaLecacych;

namespace {
int now() { return plat::millisecs(); }

void playSound(const UString& id) {
    if (globalSnd) globalSnd->playMySound(id);
}

// Null without a host or without its tileMatch, so callers test the result.
TTileMatch* hint() { return match3Host ? match3Host->tileMatch.get() : nullptr; }

// A back id of 1 is a plain playable cell and 0 an unavailable one; ids above 1 are plates, and
// the level is not won while one is left.
bool isPlate(const TTile* t) { return t->tileBack && t->tileBack->id > 1; }

// Every plate of the board, row by row.
template <typename Each>
void forEachPlate(TLevel& level, Each each) {
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c) {
            TTile* t = level.cell(r, c);
            if (t && isPlate(t)) each(*t);
        }
}

// The k-th entry (from 1) that is a kind; empty entries are skipped.
TTileDataRef kthKind(const std::vector<TTileDataRef>& list, int k) {
    // k drops only on entries that are not null: in {A, null, B}, k = 2 gives B and k = 3 runs off
    // the end and gives null.
    for (const auto& p : list)
        if (p && --k == 0) return p;
    return nullptr;
}
}  // namespace

TLevel::TLevel() {
    // Storage has a fixed size, and rows and cols mark the part in play, so loading a board of
    // another size needs no resize.
    gameField.resize(static_cast<std::size_t>(fieldRows * fieldCols));
    const int b = plat::rand(5000, 8000);
    blinkTime = plat::clockAdd(now(), b);
    rozjasnTime = plat::clockAdd(now(), 10000);
}

TLevel::~TLevel() = default;

TTileRef TLevel::cellRef(int r, int c) const {
    // The limits are those of the storage, not of the board: a position beyond rows or cols but
    // within the field is not refused here.
    if (r < 0 || c < 0 || r >= fieldRows || c >= fieldCols) return nullptr;
    return gameField[static_cast<std::size_t>(r * fieldCols + c)];
}

void TLevel::setCell(int r, int c, TTileRef t) {
    if (r < 0 || c < 0 || r >= fieldRows || c >= fieldCols) return;
    if (t) {
        // weak_from_this gives an empty parent unless a shared_ptr already owns the level, so
        // cells cannot be set from the constructor.
        t->_parent = weak_from_this();
        t->r = static_cast<float>(r);
        t->c = static_cast<float>(c);
    }
    gameField[static_cast<std::size_t>(r * fieldCols + c)] = std::move(t);
}

void TLevel::enforceRing() {
    const TTileBackRef none = getTileBack(0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Inner cells are left alone; the outer ring is emptied and made unavailable so that
            // play stays inside it. On a 3 x 3 board only (1, 1) stays playable.
            if (r != 0 && c != 0 && r != rows - 1 && c != cols - 1) continue;
            TTile* t = cell(r, c);
            if (!t) continue;
            t->available = 0;
            t->td = nullptr;
            t->_lancuch = 0;
            if (t->tileBack && t->tileBack->id != 0) t->tileBack = none;
            t->matches = 0;
        }
    // Creators outside the grid are dropped, and so are those whose cell now holds another tile
    // object. The pointer comparison catches the second case.
    std::vector<TTileRef> kept;
    for (auto& t : tileCreators)
        if (t && inGrid(t->row(), t->col()) && cell(t->row(), t->col()) == t.get()) kept.push_back(t);
    tileCreators = std::move(kept);
}

// --- layout ----------------------------------------------------------------------------------

void TLevel::setTilesSize() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* t = cell(r, c)) t->size = size;
}

void TLevel::countMaths(int mx, int my) {
    WWW = static_cast<int>(static_cast<float>(cols) * maxTileW);
    HHH = static_cast<int>(static_cast<float>(rows) * maxTileH);
    screenW = 768;
    screenH = 704;
    _countSizes();
    setTilesSize();
    scale = 1.f;
    mX = static_cast<float>(mx);
    mY = static_cast<float>(my);
    // Must run before _countTilesPosition, which uses the origin and the cell size worked out
    // here.
    _countLevelDIMS();
    _countTilesPosition();
}

void TLevel::_countLevelDIMS() {
    // The pitch comes from tile kind 1; without it (or its picture) the standard 42-pixel cell.
    tileW = 42.f;
    tileH = 42.f;
    if (tilesData) {
        for (const auto& k : tilesData->toVector()) {
            if (!k || k->id != 1) continue;
            // A size outside 0 to 3 uses picture 2 instead of reading past the array.
            const plat::PictureRef& p = k->img[static_cast<std::size_t>(size >= 0 && size < 4 ? size : 2)];
            if (plat::imageWidth(p) > 0 && plat::imageHeight(p) > 0) {
                tileW = static_cast<float>(plat::imageWidth(p));
                tileH = static_cast<float>(plat::imageHeight(p));
            }
            break;
        }
    }
    // Columns are placed by their centres, so the span is one cell less than the count: 9 columns
    // of 42 give 336, and the first centre lies 168 left of mainX, the last 168 right of it.
    levelW = static_cast<float>(cols - 1) * tileW;
    levelH = static_cast<float>(rows) * tileH;
    levelX = mainX - levelW / 2.f;
    levelY = mainY - levelH / 2.f;
}

void TLevel::_countTilesPosition() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (!t) continue;
            t->r = static_cast<float>(r);
            t->c = static_cast<float>(c);
            _countSingleTilePosition(t);
            // This overwrites matches with the value of the tile's back, so a call during play
            // loses whatever count the tile held.
            if (t->tileBack) t->matches = t->tileBack->matches;
        }
}

TDim TLevel::_countSingleTilePosition(TTile* t) {
    // x and y are the centre of the cell, and the corners lie half a cell away: with x 100 and
    // tileW 42, x1 is 79 and x2 is 121.
    t->x = t->constX = levelX + t->c * tileW;
    t->y = t->constY = levelY + t->r * tileH;
    t->x1 = t->x - tileW / 2.f;
    t->y1 = t->y - tileH / 2.f;
    t->x2 = t->x + tileW / 2.f;
    t->y2 = t->y + tileH / 2.f;
    t->w = tileW;
    t->h = tileH;
    t->constS = scale;
    TDim d;
    // The returned box is cut to whole pixels while the tile keeps its fractions.
    d.x = static_cast<float>(static_cast<int>(t->x1));
    d.y = static_cast<float>(static_cast<int>(t->y1));
    d.h = static_cast<float>(static_cast<int>(tileH));
    d.w = static_cast<float>(static_cast<int>(tileW));
    return d;
}

// --- frame pass ------------------------------------------------------------------------------

void TLevel::update() {
    // A held level stands still as a whole, flights included.
    if (hold == 1) return;
    // While shuffling there is no win test and no move search, so a half-shuffled board can
    // neither end the level nor start another shuffle.
    if (shuffle == 1) {
        _updateFlyingTiles();
        _updateShuffle();
        _updateTiles();
        _updateBlink();
        return;
    }
    _updateBlink();
    // The order matters: _updateTiles sets drawing and _updateTilesWin sets win, and
    // _updateTilesMatches reads both to decide whether it may search.
    _updateTiles();
    _updateTilesWin();
    _updateTilesMatches();
    _updateRozjasnienie();
    if (win == 1)
        resetFlyingTiles();  // flights in the air never land
    else
        _updateFlyingTiles();
}

void TLevel::_updateTiles() {
    drawing = 0;
    _updateTilesOver();
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (!t) continue;
            t->_updateRozjasnienie();
            t->_updateScale();
            t->_updateClicked();
            t->_updateState();
            if (tileStateExactly(t->state, U"DRAW") || tileStateExactly(t->state, U"DRAW-BACK") || tileStateExactly(t->state, U"DRAW-BACK-END")) drawing = 1;
            // A cell with a kind and no flight counts as taken. The gravity steps move a kind only
            // from a cell marked this way, so a kind that has landed becomes ready to fall again
            // here.
            if (!t->_flyingTile && t->td) t->_zajete = 1;
        }
    // The tile animations above have already run; under the panel the pointer state is dropped and
    // nothing falls.
    if (match3Host && match3Host->tutorialPanelShowing()) {
        over = nullptr;
        clicked = nullptr;
        return;
    }
    // Gravity waits until the intro or outro animation of the last tile is over.
    if (drawing == 1) return;
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols && win == 0; ++c) {
            TTile* t = cell(r, c);
            if (!t) continue;
            t->_updateExist();
            _updateTilePosition1(r, c);
            _updateTilePosition2(r, c);
        }
}

void TLevel::_updateTilesOver() {
    over = nullptr;
    if ((match3Host && match3Host->tutorialPanelShowing()) || hold == 1) return;
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            // When several tiles report the pointer, the last one scanned wins; rows are walked
            // from the bottom up and columns from the left.
            if (t && t->_updateOver()) over = cellRef(r, c);
        }
}

void TLevel::_updateTilesOverEditor() {
    over = nullptr;
    if (hold == 1) return;
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (t && t->_updateOverEditor()) over = cellRef(r, c);
        }
}

void TLevel::_updateFlyingTiles() {
    flyingTilesList().forEach([](const TFlyingTileRef& f) { f->update(); });
}

// --- queries ---------------------------------------------------------------------------------

TTile* TLevel::getTileWithBonus(int kindId) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (t && t->td && t->td->id == kindId) return t;
        }
    return nullptr;
}

TTile* TLevel::findTileByTileData(const TTileData* kind) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (t && t->td && t->td.get() == kind) return t;
        }
    return nullptr;
}

int TLevel::isBonus(int kindId) { return getTileWithBonus(kindId) ? 1 : 0; }

int TLevel::checkTileChain(int row, int col) {
    if (!inGrid(row, col)) return 0;
    TTile* t = cell(row, col);
    // The answer is 1 for a cell free of a chain, not for a chained one. A position outside the
    // grid gives 0.
    return (t && t->_lancuch == 0) ? 1 : 0;
}

int TLevel::wolnyTiles(TTile* t) { return (t && t->available && !t->td && !t->_zajete) ? 1 : 0; }

int TLevel::mamKlockaNadSoba(int row, int col) {
    // Row 0 belongs to the unavailable ring, so row 1 has nothing above it that could fall.
    if (row < 2) return 0;
    TTile* t = cell(row - 1, col);
    return (t && t->available && (t->td || t->_flyingTile)) ? 1 : 0;
}

void TLevel::setMatch(int r1, int c1, int r2, int c2, const UString& dir) {
    if (match3Host) match3Host->setMatch(r1, c1, r2, c2, dir);
}

void TLevel::_lightUpAll() {
    const int t0 = now();
    forEachPlate(*this, [&](TTile& t) {
        t._rozjasnienie = 1;
        t.rozA = 0.f;
        t.drozA = 0.7f;
        // The clock counts milliseconds, so 1500000 is 25 minutes. The level's own timer below is
        // moved as far, which keeps _updateRozjasnienie from restarting the glow meanwhile.
        t._rozjasnTime = plat::clockAdd(t0, 1500000);
    });
    rozjasnTime = plat::clockAdd(t0, 1500000);
}

void TLevel::_lightDownAll() {
    forEachPlate(*this, [](TTile& t) {
        t.drozA = 0.f;
        t._rozjasnTime = 0;
    });
    // Puts the level's timer back to its usual distance after _lightUpAll moved it far ahead.
    _resetRozjasnienie();
}

// --- matching, removal, win ------------------------------------------------------------------

int TLevel::_checkTileMatch(TTile* t, int kindId) {
    return (t && t->available && t->td && t->td->id == kindId) ? 1 : 0;
}

TTileList TLevel::_checkVerticalMatch(TTile* t) { return matchAlong(t, 1, 0); }

TTileList TLevel::_checkHorizontalMatch(TTile* t) { return matchAlong(t, 0, 1); }

// Grows the run through t both ways along (dr, dc), forward then backward at each step; a run of
// fewer than three is no match.
TTileList TLevel::matchAlong(TTile* t, int dr, int dc) {
    // The list starts with t itself, so a match needs two more tiles. t must not be null, as it is
    // read without a test.
    TTileList l{t};
    const int r = t->row(), c = t->col(), id = t->kindId();
    bool forward = true, backward = true;
    for (int k = 1; forward || backward; ++k) {
        const int fr = r + k * dr, fc = c + k * dc, br = r - k * dr, bc = c - k * dc;
        if (fr > rows - 1 || fc > cols - 1) forward = false;
        if (br < 0 || bc < 0) backward = false;
        // With an empty t nothing is compared and both directions end at the board's edge, leaving
        // a list of one that is cleared below. With equal kinds in columns 2 to 4 and t in column
        // 3, step 1 adds column 4 and then column 2.
        if (forward && t->td) {
            TTile* n = cell(fr, fc);
            if (_checkTileMatch(n, id))
                l.push_back(n);
            else
                forward = false;
        }
        if (backward && t->td) {
            TTile* n = cell(br, bc);
            if (_checkTileMatch(n, id))
                l.push_back(n);
            else
                backward = false;
        }
    }
    if (l.size() < 3) l.clear();
    return l;
}

TTileList TLevel::checkMatch(TTile* t) {
    if (!t) return {};
    const int r = t->row(), c = t->col();
    // A tile with a free cell somewhere below it is still going to fall, so it makes no match yet.
    // Without this test a run could be removed while its tile is only passing by.
    if (czyMoznaSieSpierdolicNizej(r, c)) return {};
    if (czyMoznaSieWpierdolicBokiem1(r + 1, c + 1)) return {};
    if (czyMoznaSieWpierdolicBokiem1(r + 1, c - 1)) return {};
    // Kinds from 101 up are bonuses and are set off instead of matched.
    if (t->td && t->td->id >= 101) return {};
    TTileList l = _checkVerticalMatch(t);
    TTileList h = _checkHorizontalMatch(t);
    // Each run holds t, so t appears twice when both directions match: three down and three across
    // give 6 entries for 5 cells. Callers that look at the size see entries, not distinct tiles.
    l.insert(l.end(), h.begin(), h.end());
    // Reached even when no run was found, so testing a settled ordinary tile resets the hint as
    // well.
    if (TTileMatch* m = hint()) m->resetFull();
    if (l.size() < 3) l.clear();
    return l;
}

TTileList TLevel::checkSimpleMatch(TTile* t) {
    // Unlike checkMatch this does not ask whether the tile is still going to fall and does not
    // touch the hint, but it refuses a chained tile.
    if (!t || !t->td || t->td->id > 100 || t->_lancuch != 0) return {};
    TTileList l = _checkVerticalMatch(t);
    TTileList h = _checkHorizontalMatch(t);
    l.insert(l.end(), h.begin(), h.end());
    if (l.size() < 3) l.clear();
    return l;
}

// The same answer as "checkSimpleMatch is not empty", without building lists (the move search
// asks it twice per cell and frame).
bool TLevel::hasMoveAt(TTile* t) {
    if (!t || !t->td || t->td->id > 100 || t->_lancuch != 0) return false;
    const int r = t->row(), c = t->col(), id = t->td->id;
    // n starts at 1 for t itself. One equal neighbour above and one below make 3, and the row is
    // then not looked at.
    int n = 1;
    for (int k = 1; r + k <= rows - 1 && _checkTileMatch(cell(r + k, c), id); ++k) ++n;
    for (int k = 1; r - k >= 0 && _checkTileMatch(cell(r - k, c), id); ++k) ++n;
    if (n >= 3) return true;
    n = 1;
    for (int k = 1; c + k <= cols - 1 && _checkTileMatch(cell(r, c + k), id); ++k) ++n;
    for (int k = 1; c - k >= 0 && _checkTileMatch(cell(r, c - k), id); ++k) ++n;
    return n >= 3;
}

void TLevel::eraseTiles(const TTileList& list) {
    const std::size_t n = list.size();
    // The sound follows the number of entries, so the 6 entries of two crossing runs take the
    // random sound, not "particle5".
    if (n == 4) {
        playSound(U"particle4");
    } else if (n == 5) {
        playSound(U"particle5");
    } else if (n > 0) {
        const int k = plat::rand(1, 3);
        playSound(U"particle" + plat::intToText(k));
    }
    for (TTile* e : list) {
        if (!e) continue;
        TTile* t = cell(e->row(), e->col());
        if (!t) continue;
        // Both flags are read from the cell before destroy is called on it.
        if (isPlate(t) && match3Host) match3Host->EVENT_SPEC_TILE_MATCH = 1;
        if (t->_lancuch != 0 && match3Host) match3Host->EVENT_CHAIN_MATCH = 1;
        t->setDestroyType(0);
        t->destroy(0);
    }
    if (match3Host) match3Host->EVENT_MATCH = 1;
}

std::optional<TTileList> TLevel::_updateTilesMatches_EDITOR() {
    noMatch = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            // A tile whose scale is still on its way to its goal gives no answer (nullopt), which
            // differs from an empty list: a board at rest without matches.
            if (t && t->s != t->ds) return std::nullopt;
        }
    TTileList out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            for (TTile* m : checkSimpleMatch(cell(r, c)))
                if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    return out;
}

void TLevel::_updateTilesWin() {
    // The win is assumed and the first unfinished tile or remaining plate takes it back, so a
    // single cell is enough to end the scan.
    win = 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (!t) continue;
            if (!t->finished() || isPlate(t)) {
                win = 0;
                return;
            }
        }
}

// --- bonuses ---------------------------------------------------------------------------------

TTileDataRef TLevel::getRandomBonus() {
    // The list must not be empty, or the range of rand would be 1 to 0; createRandomBonus tests
    // this before calling.
    const int k = plat::rand(1, static_cast<int>(availableBonuses.size()));
    return kthKind(availableBonuses, k);
}

void TLevel::createRandomBonus(const TTileList& earnedBy) {
    // The sound comes before the test, so it plays even on a level that has no bonuses.
    if (globalSnd) globalSnd->playBonus();
    if (availableBonuses.empty()) return;
    TTileDataRef b = getRandomBonus();
    if (b) createBonus(b->id, earnedBy);
}

void TLevel::createBonus(int kindId, const TTileList& earnedBy) {
    TTileDataRef kind = getBonusDataById(kindId);
    // The match that earned the bonus is still idle here but goes in this frame; a bonus set off
    // by the same swap clears its reach while the new one is still changing.
    TTileList going = _pendingBonusReach();
    going.insert(going.end(), earnedBy.begin(), earnedBy.end());
    std::vector<TTile*> cand;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (t && t->td && t->td->id <= 99 && t->_lancuch == 0 && !t->_flyingTile && t->state.empty() &&
                std::find(going.begin(), going.end(), t) == going.end())
                cand.push_back(t);
        }
    // Without an idle, unchained, ordinary tile outside the excluded ones no bonus is made.
    if (cand.empty()) return;
    const int k = plat::rand(1, static_cast<int>(cand.size()));
    cand[static_cast<std::size_t>(k - 1)]->changeMeTo(kind);
}

TTileList TLevel::_pendingBonusReach() {
    TTileList reach, queue;
    // One mark per cell, at i * cols + j. A cell enters the lists once at most, which is what
    // makes the search below end.
    std::vector<char> seen(static_cast<std::size_t>(rows * cols), 0);
    const auto add = [&](int i, int j) {
        if (!inGrid(i, j)) return;
        TTile* t = cell(i, j);
        char& s = seen[static_cast<std::size_t>(i * cols + j)];
        if (!t || !t->available || s) return;
        s = 1;
        reach.push_back(t);
        // A bonus inside the reach of another is queued too, so its own reach is added later and
        // chain reactions are covered.
        if (t->td && t->td->id > 100) queue.push_back(t);
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TTile* t = cell(r, c);
            // The search starts from bonuses already being destroyed; others join only when one of
            // these reaches them.
            if (t && t->td && t->td->id > 100 && tileStateIs(t->state, U"DESTROY")) add(r, c);
        }
    // Walked by index because add appends to the queue during the loop and may move its storage,
    // which would break iterators.
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const TTile* b = queue[q];
        const int r = b->row(), c = b->col(), m = b->td->moc;
        const int id = b->td->id;
        const bool cross = id == 102 || id == 106 || id == 112;
        // A square of moc cells to each side: with moc 1 at (4, 4) it covers rows 3 to 5 and
        // columns 3 to 5, nine cells.
        if (id == 101 || id == 105 || id == 111)
            for (int i = r - m; i <= r + m; ++i)
                for (int j = c - m; j <= c + m; ++j) add(i, j);
        // The ids in cross take both this column and the row below; the other ids take just one of
        // them.
        if (cross || id == 103 || id == 109)
            for (int i = r - m; i <= r + m; ++i) add(i, c);
        if (cross || id == 104 || id == 110)
            for (int j = c - m; j <= c + m; ++j) add(r, j);
    }
    return reach;
}

void TLevel::createLancuch() {
    (void)plat::rand(0, rows - 1);
    if (TTile* t = cell(5, 7)) t->_lancuch = 1;
}

void TLevel::useBomb(int r, int c, int m) {
    for (int i = r - m; i <= r + m; ++i)
        for (int j = c - m; j <= c + m; ++j) {
            // The delay grows with the distance from the centre, so the blast spreads outward: 0
            // at the centre, 200 for a direct neighbour, 282 for a diagonal one.
            const double dist = std::sqrt(static_cast<double>((r - i) * (r - i) + (c - j) * (c - j)));
            bombTile(i, j, static_cast<int>(dist * 200.0));
        }
}

void TLevel::bombTile(int i, int j, int delay) {
    // Callers pass the full square around the centre, so positions off the board are expected and
    // dropped here.
    if (!inGrid(i, j)) return;
    TTile* t = cell(i, j);
    if (!t || !t->available) return;
    t->destroy(delay);
    t->setDestroyType(4);
}

void TLevel::useCrossVertical(int r, int c, int m) {
    // The delay is 40 per cell from the centre, so a cell three rows away waits 120. The last
    // argument is the destroy type, 1 for a column and 2 for a row.
    for (int i = r - m; i <= r + m; ++i) crossTile(i, c, std::abs(i - r) * 40, 1);
}

void TLevel::useCrossHorizontal(int r, int c, int m) {
    for (int j = c - m; j <= c + m; ++j) crossTile(r, j, std::abs(j - c) * 40, 2);
}

void TLevel::crossTile(int i, int j, int delay, int type) {
    if (!inGrid(i, j)) return;
    TTile* t = cell(i, j);
    if (!t || !t->available) return;
    t->setDestroyType(type);
    t->destroy(delay);
}

void TLevel::useVanish(int, int, int n) {
    std::vector<TTile*> cand;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            // A tile turning into a bonus is left to become one.
            if (t && t->td && t->_lancuch == 0 && !tileStateIs(t->state, U"CHANGE")) cand.push_back(t);
        }
    // No candidate or no power: nothing is picked (the pick could never finish).
    if (cand.empty() || n < 1) return;
    std::vector<TTile*> picks;
    picks.reserve(static_cast<std::size_t>(n));
    // Picks are made with replacement: the same tile can be drawn more than once, so n is the
    // number of draws and the upper limit of different tiles.
    while (static_cast<int>(picks.size()) < n) {
        const int k = plat::rand(1, static_cast<int>(cand.size()));
        picks.push_back(cand[static_cast<std::size_t>(k - 1)]);
    }
    for (TTile* t : picks) t->vanishMe();
}

// --- gravity and refill ----------------------------------------------------------------------

TTileDataRef TLevel::getRandomTile() {
    // Needs a list that is not empty. The loader can put null entries into it, and kthKind may
    // then return null, so the result has to be tested.
    const int k = plat::rand(1, static_cast<int>(availableTiles.size()));
    return kthKind(availableTiles, k);
}

int TLevel::_updateTilePosition1(int row, int col) {
    // The last row has nothing below it to fall into.
    if (row >= rows - 1) return 0;
    TTile* S = cell(row, col);
    TTile* T = cell(row + 1, col);
    if (!S || !T) return 0;
    if (T->td || !T->available) return 0;
    // A target that is already taken has a kind on its way to it; testing _zajete keeps two kinds
    // from heading for one cell.
    if (S->_flyingTile || T->_zajete) return 0;
    if (!S->td || !S->_zajete || !S->canBeMoved()) return 0;
    // A chained tile does not fall.
    if (S->_lancuch != 0) return 0;
    moveTile(S, T, 0);
    // The target is reserved at the start of the fall, because its td stays empty until the flight
    // lands.
    T->_zajete = 1;
    S->_zajete = 0;
    return 1;
}

int TLevel::_updateTilePosition2(int row, int col) {
    if (row >= rows - 1) return 0;
    TTile* S = cell(row, col);
    if (!S || !S->td || S->_flyingTile || !S->_zajete || !S->canBeMoved()) return 0;
    // The right side is tried first, so a kind that could slide either way goes right.
    if (col < cols - 1) {
        TTile* T = cell(row + 1, col + 1);
        // The slide is allowed only when no kind from the target's own column would drop into that
        // cell.
        if (T && !T->td && T->available && !T->_zajete && czyMoznaSieWpierdolicBokiem(row + 1, col + 1)) {
            if (S->_lancuch != 0) return 0;
            moveTile(S, T, 0);
            T->_zajete = 1;
            S->_zajete = 0;
            return 1;
        }
    }
    if (col > 0) {
        TTile* T = cell(row + 1, col - 1);
        // The same conditions as on the right, with the columns mirrored.
        if (T && !T->td && T->available && !T->_zajete && S->_lancuch == 0 &&
            czyMoznaSieWpierdolicBokiem(row + 1, col - 1)) {
            moveTile(S, T, 0);
            T->_zajete = 1;
            S->_zajete = 0;
            return 1;
        }
    }
    return 0;
}

int TLevel::czyMoznaSieWpierdolicBokiem(int row, int col, int) {
    if (row < 0) return 1;
    if (TTile* t = cell(row, col)) {
        // A cell that is held, reserved or awaited cannot be slid into.
        if ((t->td || t->_flyingTile || t->_zajete) && t->_lancuch == 0) return 0;
    }
    for (int i = row - 1; i >= 0; --i) {
        TTile* t = cell(i, col);
        // A missing, unavailable or chained cell above shuts the column off, so nothing can come
        // straight down and a slide is the way to fill the cell. A kind met before such a cell
        // gives 0, because it will fall there itself.
        if (!t || !t->available) return 1;
        if (t->_lancuch != 0) return 1;
        if (t->td || t->_flyingTile || t->_zajete) return 0;
    }
    return 1;
}

int TLevel::czyMoznaSieSpierdolicNizej(int row, int col) {
    if (row >= rows) return 0;
    for (int i = row; i < rows; ++i) {
        TTile* t = cell(i, col);
        if (!t) return 0;
        // The scan starts at row itself and looks for a free cell. With kinds in rows 3 and 4 and
        // row 5 free, row 3 gives 1, since the whole stack will move.
        if (!t->td && !t->_flyingTile && !t->_zajete && t->available && t->_lancuch == 0) return 1;
        // An unavailable or chained cell carries whatever rests on it, so free cells beneath do
        // not count.
        if (!t->available || t->_lancuch != 0) return 0;
    }
    return 0;
}

int TLevel::czyMoznaSieWpierdolicBokiem1(int row, int col) {
    if (row < 0) return 1;
    for (int i = row; i >= 0; --i) {
        TTile* t = cell(i, col);
        if (!t || !t->available || t->td || t->_flyingTile || t->_zajete) return 0;
    }
    return 1;
}

std::shared_ptr<TFlyingTile> TLevel::moveTile(TTile* source, TTile* target, int check) {
    if (!source || !target) return nullptr;
    source->moveMe();
    target->moveMe();
    auto f = std::make_shared<TFlyingTile>();
    f->level = weak_from_this();
    f->tile = source->weak_from_this();
    // The source keeps its td during the flight; endFly empties it on landing. Until then the
    // source is not free for another kind.
    f->tileData = source->td;
    f->dTile = target->weak_from_this();
    // Gravity passes 0 here, which makes endFly land the kind and look for a match at once instead
    // of waiting for a partner.
    f->check = check;
    f->mType = 0;
    f->countStart();
    source->_flyingTile = f;
    flyingTilesList().addLast(f);
    const int k = plat::rand(2, 4);
    playSound(U"fly" + plat::intToText(k));
    return f;
}

// --- move search, shuffle --------------------------------------------------------------------

void TLevel::swap(TTile* a, TTile* b) {
    if (a && b) std::swap(a->td, b->td);
}

void TLevel::zamien(int r1, int c1, int r2, int c2) {
    if (!inGrid(r1, c1) || !inGrid(r2, c2)) return;
    TTile* a = cell(r1, c1);
    TTile* b = cell(r2, c2);
    // Both cells must hold a kind. A trial swap and its undo therefore pass or fail this test
    // together.
    if (a && b && a->td && b->td) swap(a, b);
}

TTile* TLevel::wylosujTiles(std::vector<TTile*>& list) {
    if (list.empty()) return nullptr;
    const int k = plat::rand(1, static_cast<int>(list.size()));
    TTile* t = list[static_cast<std::size_t>(k - 1)];
    // The tile leaves the caller's list, so repeated calls do not return it again.
    list.erase(list.begin() + (k - 1));
    return t;
}

void TLevel::_updateTilesMatches() {
    // The search runs only on a board at rest; with flights in the air, cells are partly empty and
    // a shuffle could start for no reason.
    if (win == 1 || drawing == 1 || !flyingTilesList().empty()) return;
    noMatch = 0;
    struct Move {
        int r, c, right;
    };
    std::vector<Move> moves;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (!t) continue;
            if (t->s != t->ds) return;  // a tile still grows or shrinks: no hint, no shuffle
            if (checkTileChain(r, c + 1)) {
                // The swap is tried on the live board and undone two lines down. Leaving between
                // the two calls would keep the kinds exchanged.
                zamien(r, c, r, c + 1);
                if (hasMoveAt(t)) moves.push_back({r, c, 1});
                zamien(r, c + 1, r, c);
            }
            if (checkTileChain(r + 1, c)) {
                // The same trial with the cell below; right and down are enough to visit each pair
                // of neighbours once.
                zamien(r, c, r + 1, c);
                if (hasMoveAt(t)) moves.push_back({r, c, 0});
                zamien(r + 1, c, r, c);
            }
        }
    if (!moves.empty()) {
        // rand counts from 1, so the index is one less.
        const int k = plat::rand(1, static_cast<int>(moves.size()));
        const Move& m = moves[static_cast<std::size_t>(k - 1)];
        if (m.right)
            setMatch(m.r, m.c, m.r, m.c + 1, U"PRAWO");
        else
            setMatch(m.r, m.c, m.r + 1, m.c, U"DOL");
    } else {
        // No swap makes a match, so the board is mixed instead of leaving the player stuck.
        _shuffleTiles();
        if (TTileMatch* h = hint()) h->reset();
    }
}

void TLevel::_shuffleTiles() {
    std::vector<TTile*> first;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (t && t->td) first.push_back(t);
        }
    // first is walked in order while partners are drawn from this copy, so a tile serves as a
    // drawn partner once at most.
    std::vector<TTile*> second = first;
    for (TTile* a : first) {
        TTile* b = wylosujTiles(second);
        // A tile already changing keeps the kind it was given. Skipping it keeps the exchanges
        // strictly in pairs, so the number of tiles of each kind stays the same.
        if (!b || b == a || tileStateExactly(a->state, U"CHANGE2") || tileStateExactly(b->state, U"CHANGE2")) continue;
        // Both kinds are copied before either tile is told to change.
        TTileDataRef ka = a->td, kb = b->td;
        a->changeMeTo2(kb);
        b->changeMeTo2(ka);
    }
    shuffle = 1;
    createTextParticle3(9, 400, 300, 0);
}

void TLevel::_updateShuffle() {
    shuffle = 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            // A single tile still changing keeps the shuffle going until a later frame.
            if (t && tileStateExactly(t->state, U"CHANGE2")) return;
        }
    // Mixing can place equal kinds side by side, so runs are cleared before normal frames resume.
    _matchAll();
    shuffle = 0;
}

void TLevel::_matchAll() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            // Erasing happens during the scan, so later cells are tested against the board as the
            // earlier ones left it.
            if (t && t->td) eraseTiles(checkMatch(t));
        }
    if (TTileMatch* h = hint()) h->reset();
}

// --- intro, outro, blink, glow ---------------------------------------------------------------

void TLevel::hideMe() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* t = cell(r, c)) t->hide = 1;
}

void TLevel::_startDrawing() {
    // Pattern and animation are drawn once for the whole board, so the delays form one wave.
    // Pattern 1 gives row 3 a delay of 200, pattern 2 gives cell (2, 4) 7 * 3 * 5 = 105.
    const int k = plat::rand(1, 5);
    const int b = plat::rand(0, 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (!t) continue;
            int d = 0;
            switch (k) {
                case 1: d = 50 * (r + 1); break;
                case 2: d = 7 * (r + 1) * (c + 1); break;
                case 3: d = 50 * (rows - r - 2); break;
                case 4: d = 50 * (c + 1); break;
                default: d = 50 * (cols - r - 2); break;
            }
            if (b == 0)
                t->startDrawing2(d);
            else
                t->startDrawing1(d);
        }
}

void TLevel::_startDrawingBack() {
    // Falling kinds are landed on their targets first; replacing the list right away would lose
    // them.
    flyingTilesList().forEach([](const TFlyingTileRef& f) { f->endFly(); });
    resetFlyingTiles();
    const int k = plat::rand(2, 3);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* t = cell(r, c)) t->startDrawingBack(k == 2 ? 50 * r : 50 * c);
}

void TLevel::_updateBlink() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* t = cell(r, c)) {
                // The flags are cleared on the whole board and then set on startTile alone, so one
                // tile blinks at most.
                t->_blink = 0;
                t->blinkFrame = 0.f;
            }
    if (_blink == 1 && startTile) {
        // At delta 1 the blink takes about 30 updates to reach frame 6, where it ends and
        // startTile is released.
        bFrame = std::min(bFrame + 0.2f * delta, 6.f);
        startTile->blinkFrame = bFrame;
        startTile->_blink = 1;
        if (bFrame >= 6.f) {
            _blink = 0;
            bFrame = 0.f;
            startTile = nullptr;
        }
    }
    if (plat::clockDiff(now(), blinkTime) > 0) {
        // A blink still running when the timer ends is left to finish; the next check is put off
        // by 2 to 3 seconds.
        if (_blink == 1) {
            const int d = plat::rand(2000, 3000);
            blinkTime = plat::clockAdd(now(), d);
        } else {
            _startBlink();
        }
    }
}

void TLevel::_startBlink() {
    if (rows < 3 || cols < 3) {
        // Too narrow for a cell off the ring: no blink, only the next check.
        const int d = plat::rand(2000, 3000);
        blinkTime = plat::clockAdd(now(), d);
        return;
    }
    _blink = 1;
    const int r = plat::rand(1, rows - 2);
    const int c = plat::rand(1, cols - 2);
    startTile = cellRef(r, c);
    bFrame = 0.f;
    const int d = plat::rand(2000, 3000);
    blinkTime = plat::clockAdd(now(), d);
}

void TLevel::_updateRozjasnienie() {
    if (plat::clockDiff(now(), rozjasnTime) <= 0) return;
    forEachPlate(*this, [](TTile& t) {
        t._rozjasnienie = 1;
        t.rozA = 0.f;
        t.drozA = 0.5f;
    });
    // Sets the next glow 6 seconds ahead; without it the glow would restart each frame.
    _resetRozjasnienie();
}

void TLevel::_resetRozjasnienie() { rozjasnTime = plat::clockAdd(now(), 6000); }

// --- drawing ---------------------------------------------------------------------------------

void TLevel::_drawBack() {
    if (backGround) backGround->draw();
    _drawSnow();
}

namespace {
bool playable(const TLevel& lv, int r, int c) {
    const TTile* t = lv.cell(r, c);
    return t && t->available;
}
bool inside(const TLevel& lv, int r, int c) { return r >= 0 && c >= 0 && r < lv.rows && c < lv.cols; }

void piece(const TLevel& lv, int slot, int r, int c) {
    // Neighbours of a border cell can lie outside the board; they have no tile to take a position
    // from, so no frame piece is drawn there.
    if (!inside(lv, r, c)) return;
    const TTile* t = lv.cell(r, c);
    const auto& p = ramki[static_cast<std::size_t>(slot)];
    if (t && p) p->draw(static_cast<int>(t->constX), static_cast<int>(t->constY));
}

int sopelType(const TLevel& lv, int r, int c) {
    const bool L = playable(lv, r, c - 1), R = playable(lv, r, c + 1);
    const bool odd = (c % 2) != 0;
    // The type depends on which side neighbours are playable and on whether the column is odd, so
    // neighbouring columns get different icicles. Type 0 also stands for a cell with neither
    // neighbour playable.
    if (!L && R) return odd ? 1 : 2;
    if (L && R) return odd ? 5 : 0;
    if (L && !R) return odd ? 3 : 4;
    return 0;
}
}  // namespace

void TLevel::_drawTilesBack() {
    plat::setBlend(plat::Blend::Alpha);
    plat::setColor(255, 255, 255);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (!t || t->hide) continue;
            t->_drawBack();
            plat::setAlpha(t->backAlpha);
            // From here on, an unavailable cell draws no frame of its own; its playable neighbours
            // draw their edges onto it.
            if (!t->available) continue;
            plat::setScale(1.f, 1.f);
            // Slots 0 to 3 are the left, upper, right and lower edges, each drawn at the neighbour
            // that is not playable.
            if (!playable(*this, r, c - 1)) piece(*this, 0, r, c - 1);
            if (!playable(*this, r - 1, c)) piece(*this, 1, r - 1, c);
            if (!playable(*this, r, c + 1)) piece(*this, 2, r, c + 1);
            if (!playable(*this, r + 1, c) && inside(*this, r + 1, c)) {
                piece(*this, 3, r + 1, c);
                if (c != 0 && c != cols - 1) {
                    // Maps the type to a picture, with -1 for none. An odd column with both sides
                    // playable has type 5 and so picture 0; an even column with only the left side
                    // playable has type 4 and picture 6.
                    static const int icicle[6] = {-1, 2, 3, 5, 6, 0};
                    const int type = sopelType(*this, r, c);
                    const int k = icicle[type];
                    if (k >= 0 && sople[static_cast<std::size_t>(k)])
                        sople[static_cast<std::size_t>(k)]->draw(static_cast<int>(t->x), static_cast<int>(t->y));
                }
            }
            // Slots 4 to 7 are the corners where both side cells and the diagonal one are not
            // playable, so the frame turns around this cell.
            if (!playable(*this, r - 1, c - 1) && !playable(*this, r, c - 1) && !playable(*this, r - 1, c))
                piece(*this, 4, r - 1, c - 1);
            if (!playable(*this, r - 1, c + 1) && !playable(*this, r, c + 1) && !playable(*this, r - 1, c))
                piece(*this, 5, r - 1, c + 1);
            if (!playable(*this, r + 1, c + 1) && !playable(*this, r, c + 1) && !playable(*this, r + 1, c))
                piece(*this, 6, r + 1, c + 1);
            if (!playable(*this, r + 1, c - 1) && !playable(*this, r, c - 1) && !playable(*this, r + 1, c))
                piece(*this, 7, r + 1, c - 1);
        }
    // A second pass, so these corners lie over the edges drawn in the first one.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (!t || t->hide) continue;
            plat::setAlpha(t->backAlpha);
            plat::setScale(1.f, 1.f);
            // Slots 8 to 11 are the opposite case: both side cells are playable and only the
            // diagonal one is not, so the frame bends into the board.
            if (!playable(*this, r - 1, c - 1) && playable(*this, r, c - 1) && playable(*this, r - 1, c))
                piece(*this, 8, r - 1, c - 1);
            if (!playable(*this, r - 1, c + 1) && playable(*this, r, c + 1) && playable(*this, r - 1, c))
                piece(*this, 9, r - 1, c + 1);
            if (!playable(*this, r + 1, c + 1) && playable(*this, r, c + 1) && playable(*this, r + 1, c))
                piece(*this, 10, r + 1, c + 1);
            if (!playable(*this, r + 1, c - 1) && playable(*this, r, c - 1) && playable(*this, r + 1, c))
                piece(*this, 11, r + 1, c - 1);
        }
}

void TLevel::_drawTilesBlink() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (t && !t->hide) t->_drawBlink();
        }
}

void TLevel::_drawTiles() {
    plat::setBlend(plat::Blend::Alpha);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* t = cell(r, c)) t->draw();
    // Puts the drawing state back to neutral for the flights drawn next.
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::setColor(255, 255, 255);
}

void TLevel::_drawFlyingTiles() {
    flyingTilesList().forEach([](const TFlyingTileRef& f) { f->draw(); });
    plat::setRotation(0.f);
}

void TLevel::_drawTilesInfo() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* t = cell(r, c);
            if (!t) continue;
            plat::setColor(255, 255, 255);
            plat::setAlpha(1.f);
            plat::drawText(plat::intToText(czyMoznaSieSpierdolicNizej(r, c)), t->x - 20.f, t->y);
            t->_drawSpecInfo();
        }
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
}

void TLevel::draw() {
    _drawBack();
    _drawTilesBack();
    _drawTilesBlink();
    plat::setRotation(0.f);
    _drawTiles();
    plat::setRotation(0.f);
    _drawFlyingTiles();
}

// --- level file ------------------------------------------------------------------------------

bool TLevel::save(const UString& path) {
    TKVTFile f;
    const UString prefix = (typ == U"HIDDEN-OBJECT") ? U"STAGE" : U"QUEST";
    f.setString(U"Level::id", prefix + U"-" + plat::intToText(id));
    f.setString(U"Level::typ", plat::upper(typ));
    f.setFloat(U"Level::starsCollected", static_cast<float>(starsCollected));
    f.setFloat(U"Level::scoreCollected", static_cast<float>(scoreCollected));
    // The default is written into the level itself, so a saved level keeps this music in memory
    // too.
    if (musicID.empty()) musicID = U"game1";
    f.setString(U"Level::music", musicID);
    // Levels of another type get only the common entries above, without a board.
    if (typ == U"MATCH-3") _saveMatch3(f);
    return f.save(path);
}

void TLevel::_saveMatch3(TKVTFile& f) {
    auto ids = [](const std::vector<TTileDataRef>& list) {
        UString s;
        // Null entries are skipped, and the trim removes the last space: kinds 1 and 4 become "1
        // 4".
        for (const auto& k : list)
            if (k) s += plat::intToText(k->id) + U" ";
        return plat::trim(s);
    };
    f.setString(U"level::availableTiles", ids(availableTiles));
    f.setString(U"level::availableBonuses", ids(availableBonuses));
    f.setFloat(U"level::background", static_cast<float>(backGround ? backGround->id : 0));
    f.setFloat(U"level::rows", static_cast<float>(rows));
    f.setFloat(U"level::cols", static_cast<float>(cols));
    f.setFloat(U"level::actTime", static_cast<float>(czas));
    f.setFloat(U"level::maxTime", static_cast<float>(maxCzas));
    f.setFloat(U"level::tileCreators", static_cast<float>(tileCreators.size()));
    for (std::size_t k = 0; k < tileCreators.size(); ++k) {
        // Creators are numbered from 1 in the file, as the loader expects, with the row at index 0
        // and the column at index 1.
        const UString key = U"level::tileC" + plat::intToText(static_cast<long long>(k + 1));
        const TTile* t = tileCreators[k].get();
        f.setFloat(key, t ? t->r : 0.f, 0);
        f.setFloat(key, t ? t->c : 0.f, 1);
    }
    // A row at a time: one entry lookup per row instead of one per cell.
    std::vector<float> backs, kinds, chains;
    for (int i = 0; i < rows; ++i) {
        const UString n = plat::intToText(i + 1);
        backs.clear();
        kinds.clear();
        chains.clear();
        for (int j = 0; j < cols; ++j) {
            const TTile* t = cell(i, j);
            // A missing back is saved as 0, which the loader reads as an unavailable cell.
            backs.push_back(static_cast<float>((t && t->tileBack) ? t->tileBack->id : 0));
            kinds.push_back(static_cast<float>((t && t->td) ? t->td->id : 0));
            chains.push_back(static_cast<float>(t ? t->_lancuch : 0));
        }
        f.setFloats(U"level::Field::row" + n, backs);
        f.setFloats(U"level::Tiles::row" + n, kinds);
        f.setFloats(U"level::chaines::row" + n, chains);
    }
}

namespace {
std::vector<int> idsOf(const UString& text) {
    std::vector<int> out;
    // Empty parts are skipped, so double spaces do no harm: "1  4" gives 1 and 4. Numbers are read
    // as floats and cut, so "4.0" also gives 4.
    for (const UString& p : rozbijTekst(text, U" "))
        if (!p.empty()) out.push_back(plat::truncToInt(plat::textToFloat(p)));
    return out;
}
}  // namespace

bool _loadMatch3Level(TKVTFile& f, TLevel& level) {
    const std::vector<int> tileIds = idsOf(f.getString(U"level::availableTiles"));
    const std::vector<int> bonusIds = idsOf(f.getString(U"level::availableBonuses"));
    const int bg = f.getInt(U"level::background");
    level.backGround = getBackGroundById(bg);
    // An unknown background is reported and loading goes on without one.
    if (!level.backGround) plat::notify(U"Nie znalazlem tla: " + plat::intToText(bg));
    level.backGroundId = bg;
    const int rows = f.getInt(U"level::rows");
    const int cols = f.getInt(U"level::cols");
    level.musicID = f.getString(U"level::music");
    level.starsCollected = f.getInt(U"Level::starsCollected");
    level.scoreCollected = f.getInt(U"Level::scoreCollected");
    // Cleared first, so loading into a level that was used before does not add to its old lists.
    level.availableTiles.clear();
    level.availableBonuses.clear();
    level.czas = f.getInt(U"level::actTime");
    level.maxCzas = f.getInt(U"level::maxTime");
    // An unknown kind is stored as null, which kthKind skips; unknown bonuses are left out of
    // their list instead.
    for (int id : tileIds) level.availableTiles.push_back(getTileDataById(id));
    for (int id : bonusIds)
        if (TTileDataRef b = getBonusDataById(id)) level.availableBonuses.push_back(b);
    level.tileCreators.clear();
    // A board must fit the grid and keep a playable inside within its unavailable ring.
    if (rows < 3 || cols < 3 || rows > TLevel::MAX_FIELD || cols > TLevel::MAX_FIELD) {
        plat::notify(U"Level size out of range (3..52): " + plat::intToText(rows) + U" x " + plat::intToText(cols));
        // A refused board is left with no rows and columns, so loops over it do nothing. The lists
        // and counters above have already been replaced by then.
        level.rows = 0;
        level.cols = 0;
        return false;
    }
    level.rows = rows;
    level.cols = cols;
    // Each row's three entries are looked up once, not once per cell.
    struct RowEntries {
        const TKVTEntry *field, *tiles, *chains;
    };
    std::vector<RowEntries> rowEntries;
    for (int r = 0; r < rows; ++r) {
        const UString n = plat::intToText(r + 1);
        // These pointers belong to f, so f has to stay as it is until the cells below are built.
        rowEntries.push_back({f.findEntry(U"level::field::row" + n), f.findEntry(U"level::tiles::row" + n),
                              f.findEntry(U"level::chaines::row" + n)});
    }
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const RowEntries& e = rowEntries[static_cast<std::size_t>(r)];
            const int back = plat::truncToInt(kvtValueFloat(e.field, c));
            const int kind = plat::truncToInt(kvtValueFloat(e.tiles, c));
            const int chains = plat::truncToInt(kvtValueFloat(e.chains, c));
            auto t = std::make_shared<TTile>();
            t->_lancuch = chains;
            // Back 0 makes the cell unavailable and its kind entry is ignored. Kind 0 on another
            // back leaves a playable but empty cell.
            if (back != 0) {
                t->available = 1;
                if (kind != 0) t->td = getTileDataById(kind);
            } else {
                t->available = 0;
            }
            t->tileBack = getTileBack(back);
            level.setCell(r, c, t);
        }
    // Needs the finished cells and the new rows and cols: each cell was given a new tile above,
    // which would undo an earlier ring.
    level.enforceRing();
    level.countMaths(200, 120);
    // A count beyond the entries present, or more creators than the board has cells, can only
    // come from a damaged file; bounding both keeps reading and saving such a file fast.
    const int n = std::min(kvtCount(f.getFloat(U"level::tileCreators")), f.entriesIn(U"level"));
    const std::size_t maxCreators = static_cast<std::size_t>(level.rows) * static_cast<std::size_t>(level.cols);
    for (int k = 1; k <= n && level.tileCreators.size() < maxCreators; ++k) {
        const UString key = U"level::tileC" + plat::intToText(k);
        const int r = f.getInt(key, 0);
        const int c = f.getInt(key, 1);
        // The list shares the tile object stored in the grid instead of a copy, which is what
        // enforceRing compares later. Positions outside the board are skipped.
        if (level.inGrid(r, c))
            if (TTileRef t = level.cellRef(r, c)) level.tileCreators.push_back(t);
    }
    return true;
}
