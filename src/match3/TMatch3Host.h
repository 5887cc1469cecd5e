// What the board reaches on the game screen: the collected counters, the match event flags, the
// particle lists the tiles fill, the move hint and the tutorial's hold. The game screen derives
// from it and registers itself in `match3Host`; without one (tests, tools) the board plays on
// and pays into nothing.
#pragma once

#include <memory>

#include "platform/ObjList.h"
#include "platform/UString.h"

class TLevel;
class TTileMatch;
class TParticle;

class TMatch3Host {
public:
    int punktyZebrane = 0;    // points collected in this level
    int gwiazdkiZebrane = 0;  // stars collected in this level
    int EVENT_MATCH = 0;
    int EVENT_SPEC_TILE_MATCH = 0;
    int EVENT_CHAIN_MATCH = 0;
    std::shared_ptr<plat::ObjList<TParticle>> pointsParticles;
    std::shared_ptr<plat::ObjList<TParticle>> chainParticles;
    std::shared_ptr<plat::ObjList<TParticle>> textParticles;
    std::shared_ptr<TLevel> level;
    std::shared_ptr<TTileMatch> tileMatch;

    // Also points the framework's word and chain particle targets at the registered host's
    // lists when nothing else has set them.
    TMatch3Host();
    virtual ~TMatch3Host();

    // Arms the move hint with the cells [r1, c1] and [r2, c2] of `level` unless it is armed.
    virtual void setMatch(int r1, int c1, int r2, int c2, const UString& kier);
    // True while a tutorial panel shows (hover, selection and gravity then stop).
    virtual bool tutorialPanelShowing() { return false; }
};

extern TMatch3Host* match3Host;
