// Tile flights: paths, landing, swap pairs (match, bonus or fly back) and the list in the air.
#include "match3/TFlyingTile.h"

#include <algorithm>

#include "framework/TDeltaTime.h"
#include "screen/TGlobalSnd.h"
#include "framework/TParticle.h"
#include "platform/Draw.h"
#include "platform/Rng.h"

// Carries tile kinds from cell to cell and applies the result when they land. A single flight sits
// in the global list, and update moves it until endFly puts its kind on the target. A swap pair is
// a third object that sits in the list for its two halves and drives them from _update. Once both
// halves are at "END", the pair places the kinds and then removes matches, sets off bonuses or
// sends the tiles back through reverseTwo.
std::unique_ptr<plat::ObjList<TFlyingTile>> flyingTiles = std::make_unique<plat::ObjList<TFlyingTile>>();

plat::ObjList<TFlyingTile>& flyingTilesList() {
    if (!flyingTiles) flyingTiles = std::make_unique<plat::ObjList<TFlyingTile>>();
    return *flyingTiles;
}

void resetFlyingTiles() { flyingTiles = std::make_unique<plat::ObjList<TFlyingTile>>(); }

namespace {
void playSound(const UString& id) {
    if (globalSnd) globalSnd->playMySound(id);
}

void playFly() {
    const int k = plat::rand(2, 4);
    playSound(U"fly" + plat::intToText(k));
}

TFlyingTileRef makeHalf(TTile* a, TTile* b, int mType, int check) {
    auto f = std::make_shared<TFlyingTile>();
    f->level = a->_parent;
    f->tile = a->weak_from_this();
    f->tileData = a->td;
    f->dTile = b->weak_from_this();
    f->check = check;
    f->mType = mType;
    // countStart reads mType and both cells, so they are filled in before this call.
    f->countStart();
    a->_flyingTile = f;
    flyingTilesList().addLast(f);
    playFly();
    return f;
}

TFlyingTileRef makePair(TTile* a, TTile* b, int check, float speed) {
    if (!a || !b) return nullptr;
    TFlyingTileRef h1 = makeHalf(a, b, 0, check);
    TFlyingTileRef h2 = makeHalf(b, a, 0, check);
    auto pair = std::make_shared<TFlyingTile>();
    pair->level = a->_parent;
    pair->fly1 = h1;
    pair->fly2 = h2;
    h1->speed = speed;
    h2->speed = speed;
    // makeHalf listed both halves. They are taken out because the pair updates them itself; left
    // in, they would advance twice per frame.
    flyingTilesList().remove(h1);
    flyingTilesList().remove(h2);
    flyingTilesList().addLast(pair);
    playSound(U"fly1");
    return pair;
}
}  // namespace

TFlyingTileRef createFlyingTile(TTile* source, TTile* target, int mType, int check) {
    if (!source || !target) return nullptr;
    return makeHalf(source, target, mType, check);
}

TFlyingTileRef createChangingTiles(TTile* a, TTile* b) { return makePair(a, b, 1, 0.15f); }

TFlyingTileRef createChangingTilesNoMatch(TTile* a, TTile* b) { return makePair(a, b, 0, 0.2f); }

void TFlyingTile::countStart() {
    // With another mType the end points already stored in the flight are kept.
    if (mType == 0) {
        TTile* s = source();
        TTile* t = target();
        if (s) {
            x1 = s->x;
            y1 = s->y;
        }
        if (t) {
            x2 = t->x;
            y2 = t->y;
        }
        // The middle is cut to a whole pixel offset: from 100 to 143 it is 100 + 43 / 2 = 121.
        mx = x1 + static_cast<float>(static_cast<int>(x2 - x1) / 2);
        my = y1 + static_cast<float>(static_cast<int>(y2 - y1) / 2);
    }
    per = 0.f;
    countPosition();
}

void TFlyingTile::countPosition() {
    // A quadratic curve through the control point mx: per 0 gives x1 and per 1 gives x2. From 100
    // to 142 with mx 121 the square term is 0, so the path is straight.
    x = (x2 - 2.f * mx + x1) * per * per + (mx - x1) * 2.f * per + x1;
    y = (y2 - 2.f * my + y1) * per * per + (my - y1) * 2.f * per + y1;
}

int TFlyingTile::isBonus(TTile* t) {
    if (t && t->td && t->td->id > 100) {
        // Not a plain query: a bonus found here is set off.
        t->destroy(0);
        return 1;
    }
    return 0;
}

int TFlyingTile::getX() {
    for (TTile* t : {fly1 ? fly1->source() : nullptr, fly2 ? fly2->source() : nullptr,
                     fly1 ? fly1->target() : nullptr, fly2 ? fly2->target() : nullptr})
        if (t) return static_cast<int>(t->x);
    return 0;
}

int TFlyingTile::getY() {
    for (TTile* t : {fly1 ? fly1->source() : nullptr, fly2 ? fly2->source() : nullptr,
                     fly1 ? fly1->target() : nullptr, fly2 ? fly2->target() : nullptr})
        if (t) return static_cast<int>(t->y);
    return 0;
}

void TFlyingTile::update() {
    if (!fly1 || !fly2) {
        per = std::min(1.f, per + speed * delta);
        countPosition();
        // The exact comparison works because min clamps per to 1. ok then holds the landing back
        // by one update: at speed 0.15 and delta 1, per reaches 1 in the seventh update and endFly
        // runs in the eighth.
        if (per == 1.f) {
            if (ok == 1)
                endFly();
            else
                ok = 1;
        }
        return;
    }
    _update();
}

void TFlyingTile::_update() {
    fly1->update();
    fly2->update();
    if (fly1->state != U"END" || fly2->state != U"END") return;
    std::shared_ptr<TLevel> lv = level.lock();
    TTile* A = fly1->target();
    TTile* B = fly2->target();
    if (!lv || !A || !B) {
        // The board is gone: the pair has nothing left to land on.
        destroy();
        return;
    }
    // Each half wrote its target and then emptied its source, which is the other half's target.
    // The second landing thus wiped the first, so both kinds are written again.
    A->td = fly1->tileData;
    B->td = fly2->tileData;
    const int bA = isBonus(A);
    const int bB = isBonus(B);
    // A pair on its way back is not tested for matches; otherwise a swap without a match would fly
    // back and forth without end.
    if (reverse != 1) {
        TTileList LA = lv->checkMatch(A);
        TTileList LB = lv->checkMatch(B);
        if (bA) LA.clear();
        if (bB) LB.clear();
        // Entries of both lists count together, so two separate runs of three also earn a bonus.
        // It is created before the erasing below, with the matched tiles passed along to keep it
        // off them.
        if (LA.size() + LB.size() >= 4) {
            const int n = plat::rand(5, 8);
            const int px = getX();
            const int py = getY();
            auto p = createTextParticle(n, px, py, 0);
            if (auto tp = std::dynamic_pointer_cast<TTextParticle>(p)) tp->perSpeed = 0.02f;
            TTileList matched = LA;
            matched.insert(matched.end(), LB.begin(), LB.end());
            lv->createRandomBonus(matched);
        }
        if (LA.empty() && LB.empty() && !bA && !bB) {
            // reverseTwo takes this pair off the list itself, hence the return before destroy.
            reverseTwo();
            return;
        }
        if (!LA.empty()) erase(LA);
        if (!LB.empty()) erase(LB);
    }
    destroy();
    // The pair has no source cell of its own, so destroy cannot clear the cells of its halves.
    if (TTile* s = fly1->source()) s->_flyingTile = nullptr;
    if (TTile* s = fly2->source()) s->_flyingTile = nullptr;
}

void TFlyingTile::endFly() {
    TTile* s = source();
    TTile* t = target();
    if (check == 1) {
        // A swap half stops here; matching waits in _update until the other half has landed too.
        state = U"END";
        if (t) t->td = tileData;
        if (s) s->td = nullptr;
        return;
    }
    destroy();
    if (t) t->td = tileData;
    if (s) s->td = nullptr;
    std::shared_ptr<TLevel> lv = level.lock();
    if (lv && t) {
        TTileList l = lv->checkMatch(t);
        if (l.size() >= 3) erase(l);
    }
}

void TFlyingTile::destroy() {
    TFlyingTileRef self = shared_from_this();  // alive until this call ends
    if (TTile* s = source()) s->_flyingTile = nullptr;
    if (flyingTiles) flyingTiles->remove(this);
    TTile* t = target();
    std::shared_ptr<TLevel> lv = level.lock();
    if (t && lv) {
        lv->_updateTilePosition1(t->row(), t->col());
        lv->_updateTilePosition2(t->row(), t->col());
    }
}

void TFlyingTile::destroyB() {
    if (tileData && tileData->id >= 101)
        if (TTile* t = target()) t->destroy(0);
    destroy();
}

void TFlyingTile::reverseTwo() {
    destroy();
    TTile* a = fly1 ? fly1->source() : nullptr;
    TTile* b = fly2 ? fly2->source() : nullptr;
    // The cells already hold the exchanged kinds, so a second swap of the same two cells restores
    // them. It gives null when a cell is gone.
    if (TFlyingTileRef back = createChangingTiles(a, b)) back->reverse = 1;
}

void TFlyingTile::erase(const TTileList& list) {
    if (std::shared_ptr<TLevel> lv = level.lock()) lv->eraseTiles(list);
}

void TFlyingTile::_draw() {
    if (!tileData) return;
    TTile* s = source();
    const int size = s ? s->size : 2;
    tileData->drawShadow(x + 3.f, y + 2.f, size, 0, 1.f);
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    tileData->draw(x, y, size, 0);
}

void TFlyingTile::draw() {
    if (fly1 && fly2) {
        fly1->_draw();
        fly2->_draw();
        return;
    }
    _draw();
}
