// The mouse as the game reads it each frame: virtual position, movement, clicks, the left
// button's hold flag, and optional drawn cursors.
#pragma once

#include <memory>

#include "platform/ObjList.h"
#include "platform/Picture.h"
#include "platform/UString.h"

struct TDim;

class TCursor {
public:
    UString _id;
    plat::PictureRef _img;
    int _time = 0;       // clock value of the next frame step
    int _timeDelta = 0;  // ms per frame; 0 = not animated
    int _frame = 0;
    int _maxFrames = 0;  // index of the last frame
    int _hx = 0, _hy = 0;

    virtual ~TCursor() = default;
    virtual void draw(int px, int py);
    virtual int update();
};

class TMouse {
public:
    plat::ObjList<TCursor> listaKursorow;
    int x = 0, y = 0;    // virtual position, truncated
    int px = 0, py = 0;  // position of the previous update
    int vx = 0, vy = 0;  // previous minus current position
    int leftPressed = 0, rightPressed = 0;
    int leftHolded = 0;  // the left button has been down for more than 100 ms
    int rightHolded = 0;
    int middleHit = 0, middleHold = 0;
    int _v = 1;
    std::shared_ptr<TCursor> cur;
    plat::PictureRef point;
    int _leftHolded = 0, _leftHoldedTime = 0;

    TMouse();
    virtual ~TMouse();
    virtual void update();
    virtual void draw();
    virtual void show() { _v = 1; }
    virtual void hide() { _v = 0; }
    virtual int inRect(float rx, float ry, float w, float h) const;
    virtual int inDim(const TDim& d) const;
    // source: a picture (when pic is set) or a path.
    virtual void loadCursor(const UString& id, const plat::PictureRef& pic, const UString& path, int hx, int hy,
                            int frames, int frameTime);
    virtual void setCursor(const UString& id);
    virtual void clear();

    static int regionOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2);
    static TMouse* _m;  // the last mouse constructed
    static TMouse* _mysz() { return _m; }
};

extern std::unique_ptr<TMouse> mouse;

// Draws the global mouse's cursor.
void _drawMouse();
