// The drawing state of a fresh window, set again between the drawings of a test.
#pragma once

#include "platform/Draw.h"

inline void resetState() {
    plat::setColor(255, 255, 255);
    plat::setAlpha(1);
    plat::setScale(1, 1);
    plat::setRotation(0);
    plat::setBlend(plat::Blend::Alpha);
    plat::setOrigin(0, 0);
}
