// The base of every layout widget (TGuiObject), the base of widgets that report named commands
// (TGuiSelector), and the widget class ids.
#pragma once

#include <memory>

#include "framework/TDim.h"
#include "platform/UString.h"

// Widget class ids: they select the kind-specific update of a widget.
constexpr int PLX_button = 0;
constexpr int PLX_textlist = 1;
constexpr int PLX_window = 2;
constexpr int PLX_text = 3;
constexpr int PLX_img = 4;
constexpr int PLX_counter = 5;
constexpr int PLX_cont = 6;
constexpr int PLX_anim = 7;
constexpr int PLX_suwak = 8;
constexpr int PLX_textEntry = 9;
constexpr int PLX_bar = 10;
constexpr int PLX_control = 11;

class TGuiObject {
public:
    UString _id;
    int _v = 1;      // visible
    int _a = 1;      // active
    int _class = 0;  // one of the PLX_ ids
    TDim dim;
    float _alpha = 1.f;
    float _dAlpha = 1.f;
    float _scale = 1.f;
    float _dScale = 1.f;
    TRGB rgb;
    int _over = 0;
    int _clicked = 0;
    int _holded = 0;
    float wzr = 0.03f;  // fade speed of alpha and scale
    int _key = 0;       // keyboard shortcut, 0 = none

    TGuiObject();
    virtual ~TGuiObject() = default;

    virtual void move(float dx, float dy);
    virtual void setPosition(int x, int y);
    virtual void clear();
    // Hit test, shortcut, kind update and fades; ox, oy is the parent's offset.
    virtual void update(float ox, float oy);
    virtual void updateClass(int ox, int oy);
    virtual void updateParams();
    virtual void wygasAlpha() { _dAlpha = 0.f; }
    virtual void wygasScale() { _dScale = 0.f; }
    virtual void _drawFrame();
    virtual void draw(float ox, float oy);
    virtual void setKey(int key) { _key = key; }
    virtual void setRGB(int r, int g, int b);
    virtual void setState(int visible, int active);
    virtual void countDims() {}
    virtual void countDims2() {}
};

// A widget that reports the name of a command (menu bar, text list) instead of its own id.
class TGuiSelector : public TGuiObject {
public:
    UString _clickedOp;  // command clicked in this frame
    UString _overOp;     // command under the mouse in this frame

    virtual void _clean() {}
};

using TGuiObjectRef = std::shared_ptr<TGuiObject>;
