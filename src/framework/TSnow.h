// Snow: flakes drifting down at a depth that sets their speed, size, sway and brightness, the
// global list `snowFlakes`, its walkers and the flake pictures.
#pragma once

#include <array>
#include <memory>

#include "platform/ObjList.h"
#include "platform/Picture.h"

class TSnow;
using TSnowList = plat::ObjList<TSnow>;

class TSnow {
public:
    int n = 1;  // index into img (every flake keeps 1)
    float x = 0.f;
    float y = 0.f;
    float xX = 0.f;      // centre line of the sideways sway
    float ax = 0.f;      // not used
    float a = 0.f;       // alpha
    float koniec = 0.f;  // end height: the flake ends when y reaches it
    float z = 0.f;       // depth, 25 (near) to 130 (far)
    float sx = 0.f;
    float sy = 0.f;
    float lax = 0.f;     // sway strength, random in [-2, 2]
    float sinP = 0.f;    // sway phase in degrees
    float dSinP = 0.f;   // not used
    float rSpeed = 0.f;  // spin per frame, random in [-1, 1]
    float rot = 0.f;

    static std::array<plat::PictureRef, 3> img;

    TSnow();  // draws lax, then rSpeed
    virtual ~TSnow() = default;
    virtual void update();
    virtual void draw();
    virtual void destroy();  // removes the flake from snowFlakes
};

extern std::unique_ptr<TSnowList> snowFlakes;

// depth is clamped to 25..130; the flake is appended to snowFlakes.
std::shared_ptr<TSnow> createSnowFlake(int x, int y, int depth, int endHeight);
// Walkers over a list (null: snowFlakes); a flake may remove itself during the walk. The
// draw walkers reset the drawing state afterwards.
void _updateSnow(TSnowList* list = nullptr);
void _drawSnow(TSnowList* list = nullptr);
void _drawSnowFar(TSnowList* list = nullptr);    // depth above 40
void _drawSnowClose(TSnowList* list = nullptr);  // depth 40 or less
void loadSnowFlakes();
