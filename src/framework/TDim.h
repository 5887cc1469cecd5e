// Small records shared by the whole game: a colour (TRGB) and a rectangle with derived edges (TDim).
#pragma once

#include <memory>

// Colour of three components 0..255, white by default.
struct TRGB {
    int r = 255;
    int g = 255;
    int b = 255;

    TRGB() = default;
    TRGB(int r_, int g_, int b_) : r(r_), g(g_), b(b_) {}
};

inline std::shared_ptr<TRGB> createRGB(int r, int g, int b) { return std::make_shared<TRGB>(r, g, b); }

// Rectangle: position x, y, height h, width w, and the edges x1, y1 (left, top) and x2, y2
// (right, bottom). Widgets positioned by their centre set the edges themselves.
struct TDim {
    float x = 0.f;
    float y = 0.f;
    float h = 0.f;
    float w = 0.f;
    float x1 = 0.f;
    float y1 = 0.f;
    float x2 = 0.f;
    float y2 = 0.f;

    virtual ~TDim() = default;

    virtual void update() {
        x1 = x;
        y1 = y;
        x2 = x + w;
        y2 = y + h;
    }
};
