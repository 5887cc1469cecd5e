// Tile flights: one kind carried from a cell to a neighbouring cell (gravity), or a swap pair of
// two such halves; the global list of flights in the air.
#pragma once

#include <memory>

#include "match3/TLevel.h"
#include "platform/ObjList.h"
#include "platform/UString.h"

class TFlyingTile : public std::enable_shared_from_this<TFlyingTile> {
public:
    std::shared_ptr<TFlyingTile> fly1, fly2;  // halves of a swap pair
    std::weak_ptr<TLevel> level;
    std::weak_ptr<TTile> tile;   // source cell (none for a pair)
    TTileDataRef tileData;       // kind carried
    std::weak_ptr<TTile> dTile;  // target cell (none for a pair)
    float speed = 0.2f;
    float x1 = 0.f, y1 = 0.f;
    float x2 = 0.f, y2 = 0.f;
    float x = 0.f, y = 0.f;
    float mx = 0.f, my = 0.f;
    float per = 0.f;
    int check = 0;  // 1 for a swap half
    int mType = 0;
    int ok = 0;
    UString state;  // "END" once a swap half has landed
    int reverse = 0;

    virtual ~TFlyingTile() = default;
    virtual void countPosition();
    virtual void countStart();
    virtual int isBonus(TTile* t);
    virtual int getX();
    virtual int getY();
    virtual void _update();
    virtual void update();
    virtual void _draw();
    virtual void draw();
    virtual void endFly();
    virtual void destroy();
    virtual void destroyB();
    virtual void reverseTwo();
    virtual void erase(const TTileList& list);

    TTile* source() const { return tile.lock().get(); }
    TTile* target() const { return dTile.lock().get(); }
};
using TFlyingTileRef = std::shared_ptr<TFlyingTile>;

// Every single flight and swap pair in the air (the halves of a pair are not in it). Replaced
// by a new empty list when a level is prepared or won. A flight started while the list is being
// walked (a swap flying back, a fall started by a landing) gets its first update in the next
// frame; a flight that lands leaves the list without disturbing the walk.
extern std::unique_ptr<plat::ObjList<TFlyingTile>> flyingTiles;
// Makes the list when it does not exist yet, and returns it.
plat::ObjList<TFlyingTile>& flyingTilesList();
void resetFlyingTiles();

TFlyingTileRef createFlyingTile(TTile* source, TTile* target, int mType, int check);
// The swap pair from a to b (each half carrying its cell's kind to the other cell).
TFlyingTileRef createChangingTiles(TTile* a, TTile* b);
TFlyingTileRef createChangingTilesNoMatch(TTile* a, TTile* b);
