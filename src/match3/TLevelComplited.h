// The level-complete banner: the picture that swings in over the board when a level is won.
#pragma once

#include "platform/Picture.h"
#include "platform/UString.h"

class TLevelComplited {
public:
    float s = 0.f;  // scale
    float a = 0.f;  // alpha
    float r = 0.f;  // rotation in degrees
    UString state;  // "", "BEGIN" or "STEP3"
    float per = 0.f;
    float x = 0.f, y = 0.f;
    float speed = 0.f;  // the last progress step

    static plat::PictureRef img;

    virtual ~TLevelComplited() = default;
    virtual void draw();
    virtual void _update_begin();
    virtual void _update_step3() {}
    virtual void update();
    virtual void start();
    virtual void reset();
};
