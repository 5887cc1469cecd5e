// Pixel-exact collision layers on CPU alpha masks, in virtual units.
#pragma once

#include "platform/Picture.h"

namespace plat {

// Clears the layers in the mask (bit 0 = layer 1 ...).
void resetCollisions(unsigned layerMask = ~0u);
// Writes cell `frame` of the picture at (x, y) with the current scale, rotation and handle into
// the layers of the mask. A null picture writes nothing.
void collideImage(const PictureRef& p, float x, float y, int frame, unsigned layerMask);
// True when an opaque pixel of cell `frame` of the picture at (x, y) (current scale, rotation,
// handle) overlaps something written into one of the layers. A null picture never hits.
bool imagesCollideLayer(const PictureRef& p, float x, float y, int frame, unsigned layerMask);

}  // namespace plat
