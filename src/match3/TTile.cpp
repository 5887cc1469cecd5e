// One board cell: hover, scale, wobble, glow, animation states, destroy and plate rules, bonus
// triggers and the cell's drawing.
#include "match3/TTile.h"

#include <cmath>

#include "framework/Approach.h"
#include "framework/Poswiata.h"
#include "framework/TDeltaTime.h"
#include "framework/TMouse.h"
#include "framework/TParticle.h"
#include "match3/TFlyingTile.h"
#include "match3/TLevel.h"
#include "match3/TMatch3Host.h"
#include "match3/TileParticles.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Font.h"
#include "platform/Rng.h"
#include "screen/TGlobalSnd.h"

// Runs one board cell: its tile kind, the plate under it, its chain and a text state, where an
// empty state means the cell is at rest. Start methods such as destroy, beginDrawing and
// beginChange set the state with its times and targets, and _updateState then advances it until
// the state is cleared. Destroying pays points and stars at once, while the tile and its hit count
// go only after the fade. Bonus kinds end by calling the board, which strikes other cells. The
// board is held weakly, so it is locked before use and may be absent.
std::array<plat::PictureRef, 4> TTile::lancuch1Img;
std::array<plat::PictureRef, 4> TTile::lancuch2Img;
float TTile::_alphaL = 1.f;

namespace {
int now() { return plat::millisecs(); }

template <std::size_t N>
inline bool stateIs(const UString& s, const char32_t (&lit)[N]) {
    return tileStateIs(s, lit);
}

TParticleList* pointsList() { return match3Host ? match3Host->pointsParticles.get() : nullptr; }

void playSound(const UString& id) {
    if (globalSnd) globalSnd->playMySound(id);
}
}  // namespace

// The glow's hold ended a moment ago, also for a tile made after the clock's wrap.
TTile::TTile() : _rozjasnTime(plat::clockAdd(now(), -1)) { blinkTime = plat::clockAdd(now(), 6000000); }

// 0 stands for an empty cell, so callers need not test the kind first.
int TTile::kindId() const { return td ? td->id : 0; }

int TTile::_pustoPoPrzekatnejWGore() {
    const auto board = _parent.lock();
    if (!board) return 1;
    const int rr = row(), cc = col();
    // Cells in the first and last column answer 1 without looking at their one diagonal neighbour;
    // so does a cell without a board.
    if (cc == 0 || cc == board->cols - 1) return 1;
    TTile* ul = board->cell(rr - 1, cc - 1);
    if (ul && ul->available) return 0;
    TTile* ur = board->cell(rr - 1, cc + 1);
    return (ur && ur->available) ? 0 : 1;
}

// --- destroy sparks: the particle makers take what they need to know about the tile ----------

namespace {
TTileSpot spotOf(TTile& t) {
    TTileSpot s;
    s.constX = t.constX;
    s.constY = t.constY;
    s.tileW = t.getTileWidth();
    s.tileH = t.getTileHeight();
    // Without a kind there is no colour to copy, and the measured size falls back to 42 by 42.
    s.hasKind = t.td != nullptr;
    if (t.td) s.rgb = t.td->rgb;
    return s;
}
}  // namespace

void TTile::particles_simple() { tileParticlesSimple(spotOf(*this)); }
void TTile::particles_horizontal() { tileParticlesHorizontal(spotOf(*this)); }
void TTile::particles_vertical() { tileParticlesVertical(spotOf(*this)); }
void TTile::particles_bomb() { tileParticlesBomb(spotOf(*this)); }
void TTile::generateDestroyParticles() {
    // -1 is the destroy type without sparks; vanishMe uses it.
    if (destroyType == -1) return;
    tileDestroyParticles(destroyType, spotOf(*this));
}

std::vector<TDim> TTile::get3on3dimsTab() {
    auto a = plateFragmentDims(x, y, getTileWidth());
    return {a.begin(), a.end()};
}

std::vector<TDim> TTile::get3on3golddimsTab() {
    auto a = goldPlateFragmentDims(x, y, getTileWidth());
    return {a.begin(), a.end()};
}

// --- per-frame steps -------------------------------------------------------------------------

void TTile::_updateExist() {
    if (stateIs(state, U"DRAW-BACK") || stateIs(state, U"DRAW-BACK-END") || stateIs(state, U"DESTROY")) return;
    // Refilling needs an existing cell that is empty, has no flight and holds no bonus; otherwise
    // a new kind could replace a tile that is still on its way.
    if (_flyingTile || td || !available || bonus != 0) return;
    const auto board = _parent.lock();
    if (!board) return;
    for (const auto& tc : board->tileCreators) {
        // Only a cell listed among the board's creators makes new tiles.
        if (tc.get() != this) continue;
        td = board->getRandomTile();
        // The new tile grows from nothing: _updateScale moves s towards its target and the RISING
        // state ends when the two are equal.
        s = 0.f;
        ds = 1.f;
        state = U"RISING";
        return;
    }
}

int TTile::_updateOver() {
    _isOver = 0;
    // Only an unchained tile at rest can be hovered, so cells that are changing, being destroyed
    // or in flight do not respond to the pointer.
    if (_flyingTile || _lancuch != 0 || !td || !state.empty()) return 0;
    // The area is one pixel smaller on each side, so a pointer on the border between two cells
    // does not count for both.
    if (mouse && mouse->inRect(x1 + 1.f, y1 + 1.f, w - 2.f, h - 2.f)) {
        _isOver = 1;
        return 1;
    }
    return 0;
}

int TTile::_updateOverEditor() {
    _isOver = (mouse && mouse->inRect(x1, y1, w, h)) ? 1 : 0;
    return _isOver;
}

void TTile::_updateScale() {
    // The bounce offset shrinks by a tenth of itself plus 0.05: with delta 1, -10 becomes -8.95.
    // The constant part lets it reach 0 instead of only coming closer.
    if (vy != 0.f) approach(vy, 0.f, (std::fabs(vy) / 10.f + 0.05f) * delta);
    // While the board leaves, _update_STATE_Draw_back drives the scale towards its own target; the
    // hover rule below would work against it.
    if (_flyingTile || stateIs(state, U"DRAW-BACK") || stateIs(state, U"DRAW-BACK-END")) return;
    // The selected tile is held at its own size (`_updateClicked`); aiming it at the hover size
    // would leave it "still growing" for the move search, which then never hints nor shuffles
    // while the mouse rests on it.
    const auto board = _parent.lock();
    const bool selected = board && board->clicked.get() == this;
    ds = (td && _isOver == 1 && !selected) ? 1.05f : 1.f;
    approach(s, ds, 0.1f * delta);
}

void TTile::_updateClicked() {
    if (_flyingTile) return;
    _isClicked = 0;
    const auto board = _parent.lock();
    if (!board || board->clicked.get() != this || !td) return;
    _isClicked = 1;
    s = 1.f;
    const float step = 0.03f * delta;
    // dmove is the direction, 1 for up and 0 for down, and move swings between 0 and 1. At 0.03 a
    // step with delta 1, one swing takes about 34 steps.
    if (dmove >= 1.f) {
        move += step;
        if (move >= 1.f) {
            move = 1.f;
            dmove = 0.f;
        }
    } else {
        move -= step;
        if (move <= 0.f) {
            move = 0.f;
            dmove = 1.f;
        }
    }
}

void TTile::_updatePoswiata() {
    overR += 5.f * delta;
    if (overR > 360.f) overR -= 360.f;
    approach(overA, _isOver == 1 ? 1.f : 0.f, 0.05f * delta);
}

// The glow rises to its target, stays there until the hold time has passed, then gets a target of
// 0, sinks and switches itself off.
void TTile::_updateRozjasnienie() {
    if (_rozjasnienie != 1) return;
    const float step = 0.01f * delta;
    if (rozA < drozA) {
        rozA += step;
        if (rozA >= drozA) {
            rozA = drozA;
            // If the hold time is already over when the peak is reached, the glow turns back at
            // once.
            if (plat::clockDiff(now(), _rozjasnTime) > 0) drozA = 0.f;
        }
    } else if (rozA > drozA) {
        rozA -= step;
        if (rozA <= drozA) {
            rozA = drozA;
            _rozjasnienie = 0;
        }
    } else if (drozA > 0.f) {
        // Held at its peak until the hold time has passed.
        if (plat::clockDiff(now(), _rozjasnTime) > 0) drozA = 0.f;
    } else {
        // Value and target are both 0 here, so nothing is left to show.
        _rozjasnienie = 0;
    }
}

void TTile::_updateFrames() {
    if (!td) return;
    frame += 0.4f * delta;
    if (frame > static_cast<float>(td->maxFrames)) frame = 0.f;
}

void TTile::_updateState() {
    _updateFrames();
    // The cell is freed only when it has no tile and no flight starts or ends at it; a tile still
    // on its way keeps the place taken.
    if (!td && !onFly()) _zajete = 0;
    if (state.empty()) {
        // At rest, opacity climbs back to 1, which mends a tile whose last animation left it
        // partly faded.
        alpha = std::min(1.f, alpha + 0.02f * delta);
        backAlpha = std::min(1.f, backAlpha + 0.02f * delta);
    } else if (stateIs(state, U"DESTROY"))
        _update_STATE_Destroy();
    else if (stateIs(state, U"DRAW"))
        _update_STATE_Draw();
    else if (stateIs(state, U"DRAW-BACK"))
        _update_STATE_Draw_back();
    else if (stateIs(state, U"WAIT-FOR-DESTROY"))
        _update_STATE_WaitForDestroy();
    else if (stateIs(state, U"CHANGE"))
        _update_STATE_Change();
    else if (stateIs(state, U"CHANGE2"))
        _update_STATE_Change2();
    else if (stateIs(state, U"BOMBING") || stateIs(state, U"VANISH"))
        _update_STATE_Bombing();
    else if (stateIs(state, U"DRAW-BACK-END")) {
    } else if (stateIs(state, U"CROSS-FIRE"))
        _update_STATE_CrossFire();
    else if (stateIs(state, U"RISING"))
        _update_STATE_Rising();
    else {
        // A state text with no branch of its own is treated like rest as far as opacity goes, but
        // it is not cleared.
        alpha = std::min(1.f, alpha + 0.02f * delta);
        backAlpha = std::min(1.f, backAlpha + 0.02f * delta);
    }
    _updatePoswiata();
}

void TTile::_update_STATE_Destroy() {
    if (plat::clockDiff(now(), time) < 0) {
        // Resetting the flag while the delay runs lets the sound below play once when the
        // destruction really begins.
        _byloRozpoczecie = 0;
        return;
    }
    if (_byloRozpoczecie == 0) {
        // A chained cell plays the chain sound. The plate sound needs the old plate that matchMe
        // put aside, so it plays only if a plate was hit.
        if (_lancuch != 0) {
            if (globalSnd) globalSnd->playChain();
        } else if (_lastTileBack && _lastTileBack->id > 1) {
            if (globalSnd) globalSnd->playPlates();
        }
        _byloRozpoczecie = 1;
    }
    alpha -= 0.05f * delta;
    if (_lancuch == 0) generateDestroyParticles();
    // A bonus fires on the first step after the delay instead of fading out. The method called
    // moves the cell to another state or, for a bomb, removes its kind, so the bonus does not fire
    // again on the next step.
    if (td && td->id >= 101 && td->id <= 112) {
        switch (td->id) {
            case 102: case 106: case 112: useCrossFire(); return;
            case 103: case 109: useCrossFireVertical(); return;
            case 104: case 110: useCrossFireHorizontal(); return;
            case 107: case 108: useVanish(); return;
            case 101: case 105: case 111: useBomb(); return;
            default: break;
        }
    }
    if (alpha < 0.f) {
        alpha = 1.f;
        // A chained cell loses one chain level and keeps its plate count; without a chain the
        // plate count drops by one. The tile is removed either way.
        if (_lancuch != 0)
            chainMeDown();
        else
            matchMeDown();
        td = nullptr;
        state.clear();
        usesBonus = 0;
        _zajete = 0;
    }
}

void TTile::_update_STATE_Draw() {
    if (plat::clockDiff(now(), drawingTime) <= 0) return;
    alpha += 0.02f * delta;
    backAlpha += 0.02f * delta;
    approach(backS, dBackS, 0.04f * delta);
    // The plate turns as it grows: scale 0 gives 180 degrees, 0.5 gives 90 and 1 gives 0, so it
    // lands upright.
    if (rotateMe == 1) backR = 180.f - 180.f * backS;
    // Whichever opacity fills first ends the intro, and the rest is set to its final value so that
    // nothing stays half drawn.
    if (alpha >= 1.f || backAlpha >= 1.f) {
        alpha = backAlpha = backS = 1.f;
        state.clear();
        backR = 0.f;
        rotateMe = 0;
    }
}

void TTile::_update_STATE_Draw_back() {
    if (plat::clockDiff(now(), drawingTime) <= 0) return;
    approach(alpha, dAlpha, 0.02f * delta);
    approach(backAlpha, dBackAlpha, 0.02f * delta);
    approach(backS, dBackS, 0.02f * delta);
    approach(s, ds, 0.05f * delta);
    backR += kierunek * delta;
    _flyingTile = nullptr;
    // The exact comparison relies on approach landing on its target. The end state has no step of
    // its own, so the cell stays as it is until something else restarts it.
    if (alpha == dAlpha) state = U"DRAW-BACK-END";
}

void TTile::sparkle(bool withKindColour, bool oneIn21) {
    // With the flag set, one call in 21 on average makes sparks, which suits the slower change.
    if (oneIn21 && plat::rand(0, 20) != 1) return;
    const int hw = static_cast<int>(getTileWidth() * 0.5f);
    // The sparks lie in a ring around the cell's centre: a 42-pixel tile has a half width of 21,
    // so the distance runs from 14 to 31.
    const int rmin = static_cast<int>(hw / 1.5);
    const int rmax = static_cast<int>(hw * 1.5);
    const int n = plat::rand(2, 4);
    const int a = plat::rand(0, 360);
    const int d = plat::rand(rmin, rmax);
    const int px = static_cast<int>(constX + plat::cosD(a) * d);
    const int py = static_cast<int>(constY + plat::sinD(a) * d);
    std::shared_ptr<TRGB> colour = (withKindColour && td) ? td->rgb : nullptr;
    createLightParticle(n, px, py, 0, colour, plat::Blend::Light, nullptr);
}

// With delta at 1 this change takes about 20 steps and CHANGE2 about 110, the last ten or so after
// the progress has passed 1.
void TTile::_update_STATE_Change() { advanceChange(0.05f, false, 1.f); }

void TTile::_update_STATE_Change2() { advanceChange(0.01f, true, 1.1f); }

// One step of a kind change: sparks while it goes on, the new kind once the progress reaches end.
void TTile::advanceChange(float speed, bool oneIn21, float end) {
    changingP += speed * delta;
    if (td) {
        sparkle(true, oneIn21);
        sparkle(true, oneIn21);
    }
    sparkle(false, oneIn21);
    // The kind is replaced only at the end; until then td is the old one and the drawing code
    // blends the two. A null target leaves the cell empty.
    if (changingP >= end) {
        changingP = 1.f;
        td = changingTo;
        changingTo = nullptr;
        state.clear();
    }
}

void TTile::_update_STATE_WaitForDestroy() {
    // Points, stars and plate damage are worked out only now, when the wait is over, because
    // destroy does them as it starts.
    if (plat::clockDiff(now(), time) > 0) destroy(0);
}

void TTile::_update_STATE_Bombing() {
    if (td) {
        sparkle(true, false);
        sparkle(true, false);
    }
    sparkle(false, false);
    // BOMBING, VANISH and CROSS-FIRE all end here: the kind goes, but this step pays no points and
    // does not touch the plate.
    if (plat::clockDiff(now(), time) > 0) {
        td = nullptr;
        state.clear();
    }
}

void TTile::_update_STATE_Vanish() { _update_STATE_Bombing(); }
void TTile::_update_STATE_CrossFire() { _update_STATE_Bombing(); }

void TTile::_update_STATE_Rising() {
    if (s != ds) return;
    // Cleared before the search, so the search sees this cell at rest. A freshly grown tile can
    // complete a line by itself, and three or more are then erased at once.
    state.clear();
    const auto board = _parent.lock();
    if (!board) return;
    TTileList l = board->checkMatch(this);
    if (l.size() >= 3) board->eraseTiles(l);
}

void TTile::_updateBlink() {
    if (plat::clockDiff(now(), blinkTime) > 0) {
        _blink = 1;
        // The next blink is about 16 minutes away and the constructor's first one 100 minutes, so
        // in practice blinking comes from startBlink, which moves the time to now.
        blinkTime = plat::clockAdd(now(), 1000000);
    }
}

// --- rules -----------------------------------------------------------------------------------

void TTile::destroy(int delay) {
    // A bonus that is already firing ignores further hits, which keeps crossing effects from
    // striking the same cell without end.
    if (_usingBonus()) return;
    state = U"DESTROY";
    alpha = 1.f;
    time = plat::clockAdd(now(), delay);
    frame = 0.f;
    // Kinds up to 99 pay here; bonus kinds and empty cells do not. Over a plate with id above 1
    // and without a chain a star particle flies and no points are added; otherwise the kind's
    // points count.
    if (td && td->id <= 99) {
        if (tileBack && tileBack->id > 1 && _lancuch == 0) {
            createStarParticleCash(static_cast<int>(x), static_cast<int>(y), pointsList(), delay);
        } else {
            createPointsParticle(td->partN, static_cast<int>(x), static_cast<int>(y), pointsList(), delay);
            if (match3Host) match3Host->punktyZebrane += td->punkty;
        }
    }
    // The chain takes the hit in place of the plate: links fly off and matchMe is not called, so
    // no star is earned and the plate stays whole.
    if (_lancuch != 0) {
        for (int i = 0; i < 5; ++i) {
            const int dx = plat::rand(-20, 20);
            const int dy = plat::rand(-20, 20);
            createChainParticle(static_cast<int>(x + dx), static_cast<int>(y + dy), delay);
        }
    } else {
        matchMe(delay);
    }
}

void TTile::matchMe(int delay) {
    // matches is the number of hits the plate still takes; at 0 nothing is left to win here.
    if (matches == 0) return;
    if (match3Host) match3Host->gwiazdkiZebrane += 1;
    if (tileBack && (tileBack->id == 2 || tileBack->id == 3)) {
        const bool gold = tileBack->id == 3;
        const std::vector<TDim> dims = gold ? get3on3golddimsTab() : get3on3dimsTab();
        // The fragments use consecutive particle numbers from here: 22, 23 and so on for plate 2,
        // and 31, 32 and so on for plate 3.
        const int first = gold ? 31 : 22;
        for (std::size_t k = 0; k < dims.size(); ++k)
            createPlateParticle(first + static_cast<int>(k), static_cast<int>(dims[k].x),
                                static_cast<int>(dims[k].y), delay);
    }
    // The old plate is kept so that _drawBack can show it shrinking above the new one. With
    // matches at 2 the picture for 1 is set now, while matches itself drops to 1 only in
    // matchMeDown, after the fade.
    _lastTileBack = tileBack;
    tileBack = getTileBackByMatches(matches - 1);
}

void TTile::matchMeDown() {
    if (matches > 0) --matches;
    _lastTileBack = nullptr;
}

void TTile::chainMeDown() {
    if (_lancuch > 0) --_lancuch;
}

void TTile::startBlink() { blinkTime = now(); }

// The tile comes in from double size onto a plate of full size; startDrawing2 instead grows both
// from nothing and turns the plate.
void TTile::startDrawing1(int delay) { beginDrawing(delay, 2.f, 1.f, 0); }

void TTile::startDrawing2(int delay) { beginDrawing(delay, 0.f, 0.f, 1); }

void TTile::beginDrawing(int delay, float scale, float backScale, int rotating) {
    hide = 0;
    state = U"DRAW";
    alpha = backAlpha = 0.f;
    s = scale;
    ds = 1.f;
    backS = backScale;
    dBackS = 1.f;
    rotateMe = rotating;
    frame = 0.f;
    _isClicked = _isOver = 0;
    // Until this time the cell stays at opacity 0, so different delays let cells appear one after
    // another.
    drawingTime = plat::clockAdd(now(), delay);
}

void TTile::startDrawingBack(int delay) { beginDrawingBack(delay, 0.f, 0.f, 5.f); }

void TTile::startDrawingBack1(int delay) { beginDrawingBack(delay, 2.f, 1.f, 0.f); }

// The two scale values are targets, not steps: 0 shrinks the tile away, and 2 lets it grow to
// double size while it fades. The direction is the turn in degrees for each unit of delta.
void TTile::beginDrawingBack(int delay, float scaleStep, float backScaleStep, float direction) {
    hide = 0;
    backAlpha = 1.f;
    state = U"DRAW-BACK";
    alpha = 1.f;
    s = 1.f;
    ds = scaleStep;
    backS = 1.f;
    dBackS = backScaleStep;
    frame = 0.f;
    kierunek = direction;
    _isClicked = _isOver = 0;
    _flyingTile = nullptr;
    drawingTime = plat::clockAdd(now(), delay);
}

float TTile::getTileWidth() { return tileSide(plat::imageWidth); }

float TTile::getTileHeight() { return tileSide(plat::imageHeight); }

// The measuring function is passed in so that width and height share one fallback: 42 without a
// kind, and picture set 2 when size lies outside 0 to 3.
float TTile::tileSide(int (*measure)(const plat::PictureRef&)) {
    if (!td) return 42.f;
    const plat::PictureRef& p = td->img[static_cast<std::size_t>(size >= 0 && size < 4 ? size : 2)];
    const int px = measure(p);
    return px > 0 ? static_cast<float>(px) : 42.f;  // a missing picture keeps the standard cell
}

void TTile::changeMeTo(const TTileDataRef& kind) { beginChange(kind, U"CHANGE"); }

void TTile::changeMeTo2(const TTileDataRef& kind) { beginChange(kind, U"CHANGE2"); }

void TTile::beginChange(const TTileDataRef& kind, const UString& changeState) {
    changingTo = kind;
    changingP = 0.f;
    frame = 0.f;
    state = changeState;
}

void TTile::stopMovingMe() {
    isMoving = 0;
    // Drawing adds vy to y, so the tile jumps 5 to 10 pixels up and sinks back as _updateScale
    // reduces it. The scale returns from 3 to its target in the same method.
    vy = -static_cast<float>(plat::rand(5, 10));
    s = 3.f;
}

void TTile::clickMe() {
    // Half way is the upright position, so the wobble starts without a jump and leans to a random
    // side first.
    move = 0.5f;
    dmove = static_cast<float>(plat::rand(0, 1));
}

void TTile::vanishMe() {
    // A destruction already running is left alone; starting it again would pay for the tile twice
    // and restart its fade.
    if (stateIs(state, U"DESTROY")) return;
    destroy(1000);
    ds = 0.f;
    // Comes after destroy but well before the sparks would start, as the delay is 1000 ms; the
    // special particle takes their place.
    setDestroyType(-1);
    createSpecParticle(20, static_cast<int>(x), static_cast<int>(y), nullptr);
}

void TTile::bombMe() {
    // The kind must go before destroy is called: without it no points are paid, and the destroy
    // step fades the cell plainly instead of firing the bomb again.
    td = nullptr;
    frame = 0.f;
    setDestroyType(4);
    destroy(0);
}

void TTile::crossMe() {
    state = U"CROSS-FIRE";
    frame = 0.f;
    time = plat::clockAdd(now(), 100);
}

void TTile::_EDITOR_checkMe() {
    // In the editor the plate decides whether a cell exists; a cell with no plate or with plate 0
    // also loses its tile.
    available = (tileBack && tileBack->id != 0) ? 1 : 0;
    if (!available) td = nullptr;
}

void TTile::_EDITOR_drawMatched() {
    plat::setColor(0, 255, 0);
    plat::setAlpha(0.5f);
    plat::setScale(1.f, 1.f);
    plat::drawRect(constX - 20.f, constY - 20.f, 40.f, 40.f);
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
}

void TTile::useVanish() {
    const auto board = _parent.lock();
    if (!board || !td) return;
    board->useVanish(row(), col(), td->moc);
    // Set after the board's call, so the cell ends in VANISH whatever that call did to its state.
    state = U"VANISH";
    const int n = plat::rand(1, 2);
    playSound(U"wir" + plat::intToText(n));
}

void TTile::useBomb() {
    if (_usingBonus() || !td) return;
    const auto board = _parent.lock();
    if (!board) return;
    // The strength is read first because bombMe drops the kind that holds it.
    const int m = td->moc;
    bombMe();
    board->useBomb(row(), col(), m);
    if (globalSnd) globalSnd->bomb();
}

void TTile::useCrossFire() { fireCross(true, true); }

void TTile::useCrossFireVertical() { fireCross(true, false); }

void TTile::useCrossFireHorizontal() { fireCross(false, true); }

void TTile::fireCross(bool vertical, bool horizontal) {
    if (_usingBonus() || !td) return;
    const auto board = _parent.lock();
    if (!board) return;
    const int m = td->moc;
    // The state changes before the board is called, so if the sweep comes back to this cell,
    // destroy refuses it. The kind stays until the 100 ms of the cross are over.
    crossMe();
    if (vertical) board->useCrossVertical(row(), col(), m);
    if (horizontal) board->useCrossHorizontal(row(), col(), m);
    if (globalSnd) globalSnd->crossFire(m);
}

int TTile::_usingBonus() {
    // An empty cell is not using a bonus whatever its state says; bombMe depends on this when it
    // calls destroy.
    if (!td) return 0;
    return (stateIs(state, U"BOMBING") || stateIs(state, U"CROSS-FIRE") || stateIs(state, U"VANISH")) ? 1 : 0;
}

int TTile::finished() { return stateIs(state, U"DESTROY") ? 0 : 1; }

int TTile::onFly() {
    if (!flyingTiles) return 0;
    int found = 0;
    flyingTiles->forEach([&](const TFlyingTileRef& f) {
        // forEach visits the whole list, so the flag only spares further comparisons once a flight
        // from or to this cell is found.
        if (!found && (f->source() == this || f->target() == this)) found = 1;
    });
    return found;
}

// --- drawing ---------------------------------------------------------------------------------

void TTile::_drawShadowOfTile() {
    if (!td) return;
    plat::setAlpha(0.5f);
    plat::setScale(s, s);
    td->draw(x, y + vy, size, static_cast<int>(frame));
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
}

void TTile::_drawStateInfo() {
    plat::setColor(255, 255, 255);
    plat::setAlpha(0.5f);
    plat::setScale(1.f, 1.f);
    plat::drawRect(x - 20.f, y - 20.f, 40.f, 40.f);
    plat::setAlpha(1.f);
    // Shows the milliseconds left until time; the number is negative once it has passed.
    plat::drawText(plat::intToText(plat::clockDiff(time, now())), x - 20.f, y - 20.f);
}

void TTile::_drawSpecInfo() {
    if (!_flyingTile) return;
    plat::setColor(0, 255, 0);
    plat::setAlpha(0.5f);
    plat::setScale(1.f, 1.f);
    plat::drawRect(x - 20.f, y - 20.f, 40.f, 40.f);
    plat::setAlpha(1.f);
    plat::setColor(255, 255, 255);
    plat::drawText(U"R", x, y);
}

void TTile::_drawShadow(float wobble) {
    if (!td) return;
    plat::setRotation(_isClicked ? static_cast<float>(static_cast<int>(wobble)) : 0.f);
    plat::setScale(s, s);
    const int f = static_cast<int>(frame);
    if (tileStateExactly(state, U"CHANGE2")) {
        // The two shadows blend with the progress: at 0.25 the old kind keeps 75 percent of the
        // opacity and the new one gets 25.
        td->drawShadow(x + 3.f, y + 2.f, size, f, alpha * (1.f - changingP));
        if (changingTo) changingTo->drawShadow(x + 3.f, y + 2.f, size, f, alpha * changingP);
    } else {
        td->drawShadow(x + 3.f, y + 2.f, size, f, alpha);
    }
}

// Uses td without a test, so the caller has to make sure that the cell has a kind, as _drawKind
// does.
void TTile::_drawNormal() {
    plat::setAlpha(alpha);
    plat::setScale(s, s);
    const int f = static_cast<int>(frame);
    if (tileStateExactly(state, U"CHANGE2")) {
        plat::setAlpha(alpha * (1.f - changingP));
        td->draw(x, y + vy, size, f);
        if (changingTo) {
            plat::setAlpha(changingP);
            changingTo->draw(x, y + vy, size, f);
        }
    } else {
        td->draw(x, y + vy, size, f);
    }
}

// The tile itself: selected (wobbling, frame 0), hovered (scale 1) or normal.
void TTile::_drawKind(float wobble) {
    if (!td) return;
    if (_isClicked) {
        plat::setAlpha(alpha);
        plat::setScale(1.f, 1.f);
        plat::setRotation(wobble);
        td->draw(x, y + vy, size, 0);
        plat::setRotation(0.f);
    } else if (_isOver) {
        plat::setAlpha(alpha);
        plat::setScale(1.f, 1.f);
        td->draw(x, y + vy, size, static_cast<int>(frame));
    } else {
        _drawNormal();
    }
}

void TTile::_draw_changing(float wobble) {
    _drawKind(wobble);
    // The new kind lies over the old one and grows clearer with the progress. Both may be missing,
    // and then nothing is drawn.
    plat::setAlpha(changingP);
    if (changingTo) changingTo->draw(x, y, size, 0);
}

void TTile::_drawTileBack_end() {
    // The outro tile: it shrinks, turns and fades.
    if (!td) return;
    plat::setAlpha(alpha);
    plat::setScale(s, s);
    plat::setRotation(backR);
    td->draw(x, y, size, 0);
    plat::setRotation(0.f);
}

void TTile::_drawBack_end() {
    // A cell outside the board shows nothing in play, also while the board comes and goes.
    if (!tileBack || tileBack->id == 0) return;
    plat::setAlpha(backAlpha);
    tileBack->draw(constX, constY, size, backS);
}

void TTile::_drawLancuch() {
    // Pictures exist for chain levels 1 and 2 only; another level draws nothing.
    if (_lancuch != 1 && _lancuch != 2) return;
    plat::setColor(255, 255, 255);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    plat::setAlpha(alpha);
    const auto i = static_cast<std::size_t>(size >= 0 && size < 4 ? size : 2);
    plat::drawImage(_lancuch == 1 ? lancuch1Img[i] : lancuch2Img[i], x, y, 0);
}

void TTile::draw() {
    plat::setBlend(plat::Blend::Alpha);
    if (hide || _flyingTile) return;
    // move at 0 gives -30 degrees, 0.5 gives upright and 1 gives 30; the sine makes the tile slow
    // down at both ends.
    const float wobble = 30.f * static_cast<float>(plat::sinD(move * 180.f - 90.f));
    _drawShadow(wobble);
    if (stateIs(state, U"DRAW-BACK") || stateIs(state, U"DRAW-BACK-END")) {
        _drawTileBack_end();
        return;
    }
    if (stateIs(state, U"CHANGE") || stateIs(state, U"CHANGE2")) {
        _draw_changing(wobble);
        return;
    }
    bool glow = false;
    if (td) {
        Poswiata::draw(constX, constY, overR, overA);
        glow = true;
    }
    if (tileStateExactly(state, U"DRAW") && plat::clockDiff(now(), drawingTime) < 0) return;
    _drawKind(wobble);
    if (glow) {
        plat::setBlend(plat::Blend::Light);
        // The second, light-blended copy brightens a hovered tile. Its strength follows overA, so
        // it adds nothing when the pointer is away and at most half when it is on the tile.
        plat::setAlpha(alpha * 0.5f * overA);
        plat::setRotation(_isClicked ? wobble : 0.f);
        td->draw(x, y, size, 0);
        // Blend and rotation are set back because the chain and the next cells are drawn after
        // this.
        plat::setBlend(plat::Blend::Alpha);
        plat::setRotation(0.f);
    }
    if (_lancuch != 0) _drawLancuch();
}

void TTile::_drawBackRozjasnienie() {
    if (!tileBack) return;
    // The glow value may rise higher, but the light laid over the plate stops at 0.4.
    plat::setAlpha(rozA > 0.4f ? 0.4f : rozA);
    plat::setRotation(backR);
    plat::setBlend(plat::Blend::Light);
    tileBack->draw(constX, constY, size, backS);
    plat::setRotation(0.f);
    plat::setBlend(plat::Blend::Alpha);
}

void TTile::_drawBack() {
    if (tileStateExactly(state, U"DRAW") && plat::clockDiff(now(), drawingTime) < 0) return;
    if (stateIs(state, U"DRAW-BACK") || stateIs(state, U"DRAW-BACK-END")) {
        _drawBack_end();
        return;
    }
    if (!available || !tileBack || tileBack->id == 0) return;
    // Only after matchMe has replaced the plate. The new one is drawn underneath, and the old one
    // turns and shrinks above it with the tile's fade: at alpha 0.5 it is half size and turned 180
    // degrees.
    if (tileStateExactly(state, U"DESTROY") && matches != 0 && _lastTileBack) {
        plat::setAlpha(backAlpha);
        plat::setRotation(0.f);
        tileBack->draw(constX, constY, size, backS);
        plat::setAlpha(alpha);
        plat::setRotation(alpha * 360.f);
        _lastTileBack->draw(constX, constY, size, alpha);
        plat::setRotation(0.f);
        plat::setScale(1.f, 1.f);
    } else {
        plat::setAlpha(backAlpha);
        plat::setRotation(backR);
        tileBack->draw(constX, constY, size, backS);
        plat::setRotation(0.f);
        // Plates with id 0 or 1 do not take the glow.
        if (_rozjasnienie && tileBack->id >= 2) _drawBackRozjasnienie();
    }
    plat::setAlpha(backAlpha);
}

void TTile::_drawBlink() {
    // Needs both a visible plate and the flag that _updateBlink sets when the blink time has
    // passed.
    if (!tileBack || tileBack->id <= 0 || !_blink) return;
    plat::setAlpha(backAlpha * 0.5f);
    plat::setBlend(plat::Blend::Light);
    plat::setRotation(backR);
    tileBack->drawBlink(x, y, size, backS, static_cast<int>(blinkFrame));
    plat::setBlend(plat::Blend::Alpha);
}
