// The night sky's Santa: a sleigh flying a curve over the tree every 7 to 10 seconds; and the
// chimney smoke puffs of the tree scene.
#pragma once

#include <memory>

#include "framework/TParticle.h"
#include "platform/Picture.h"

class TSanta {
public:
    float x = 0.f, y = 0.f;
    float x1 = 0.f, y1 = 0.f;  // start of the flight
    float x2 = 0.f, y2 = 0.f;  // end
    float mx = 0.f, my = 0.f;  // control point
    float a = 0.f;
    float s = 0.f;
    float per = 0.f;  // flight progress 0..1
    float rot = 0.f;
    int time = 0;  // clock time at which the flight starts
    std::unique_ptr<TParticleList> lista = std::make_unique<TParticleList>();  // trail (stays empty)
    int partTime = 0;

    static plat::PictureRef img;

    // A new Santa has its first flight scheduled, so it never flies at the origin.
    TSanta();
    virtual ~TSanta() = default;
    virtual void draw();
    virtual void update();
    // The next flight 7 to 10 seconds from now.
    virtual void reset();
    virtual void reset1() { time = 0; }
};

// The sleigh picture, "gfx/effects/santa.png", centred.
void loadSanta();
// A grey puff rising from (x, y) into the list (null: the global particle list); with particles
// off a particle that is in no list.
std::shared_ptr<TParticle> createSmokeParticle(int x, int y, TParticleList* list);
