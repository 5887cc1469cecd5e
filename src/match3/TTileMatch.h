// The move hint: two pulsing arrows over a possible swap, shown five seconds after the board
// came to rest.
#pragma once

#include <memory>

#include "match3/TTile.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TTileMatch {
public:
    TTileRef tile1, tile2;
    UString kier;  // "PRAWO": tile2 right of tile1; "DOL": below
    int time = 0;
    int time2 = 0;
    float a = 0.f, dA = 0.f;
    int visible = 0;
    int start = 0;  // armed: new moves are ignored
    float frame = 0.f;
    float per = 0.f, dPer = 0.f;

    static plat::PictureRef img;

    virtual ~TTileMatch() = default;
    static void setup();
    virtual void draw();
    virtual void update();
    virtual void reset();
    virtual void resetFull();
};

TDim createDim(float x, float y, float w, float h);

class TParticle;
// The shuffle notice: word picture n at (x, y) from now + delay, rising slowly, swelling from 1
// toward 3, wobbling, fading in, held 3000 ms and fading out, in the game screen's word list.
// While particles are off it is in no list.
std::shared_ptr<TParticle> createTextParticle3(int n, int x, int y, int delay);
