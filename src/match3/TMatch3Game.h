// The swap input controller: turns clicks and drags on the board into swap requests and runs the
// board's frame pass.
#pragma once

#include <memory>

#include "match3/TLevel.h"
#include "platform/UString.h"

class TMatch3Game {
public:
    std::shared_ptr<TLevel> level;
    UString state;
    TTileRef over;
    TTileRef clicked;
    float mx = 0.f, my = 0.f;  // mouse position at the last press on a tile
    TTileRef lastOver;
    TTileRef _over;  // the cell pressed last, kept while the button is down

    virtual ~TMatch3Game() = default;
    virtual void move();
    virtual void checkMove2();
    virtual void _updateLevel();
    virtual void __update_PLAY();
    virtual void _updateState();
    virtual void update();
    virtual void draw();
    virtual void setLevel(std::shared_ptr<TLevel> board);
    virtual void setClicked(const TTileRef& t);
    virtual void setChange(const TTileRef& a, const TTileRef& b);
    virtual void odznacz();
    virtual void clickTile(const TTileRef& t);
    virtual int checkIfBonus(TTile* t);
    virtual int checkClickedTilePosition(TTile* t);
    virtual int checkTilesPositionRange(TTile* a, TTile* b);
    // True while the player can start a move and none is under way: the board plays, no tile is
    // selected or pressed, none flies or falls, and every tile is at rest.
    bool still() const;
};
