// The glow: two soft pictures drawn counter-rotating under a tile.
#pragma once

#include <array>

#include "platform/Picture.h"

class Poswiata {
public:
    static std::array<plat::PictureRef, 2> img;

    Poswiata() = delete;
    static void setup();
    // Four additive pictures at alpha * 0.5; the drawing state is reset afterwards.
    static void draw(float x, float y, float rotation, float alpha);
};
