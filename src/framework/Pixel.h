// The one-pixel probe of every pixel-exact hit test (loaded at start-up from "gfx/pixel.png").
#pragma once

#include "platform/Picture.h"

extern plat::PictureRef pixel;
