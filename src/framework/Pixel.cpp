// The hit-test probe picture, filled by start-up.
#include "framework/Pixel.h"

plat::PictureRef pixel;
