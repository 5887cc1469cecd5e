// Fly texts: short texts that fly out along a curve while they spin, grow and shed sparks,
// wait, and fly back to vanish; the global list `flyTexts`.
#pragma once

#include <memory>

#include "framework/TDim.h"
#include "platform/ObjList.h"
#include "platform/UString.h"

class TBMFont;

class TFlyText {
public:
    float r = 0.f, a = 0.f, s = 0.f;                   // not used
    float x = 0.f, y = 0.f;                            // current position
    float x1 = 0.f, y1 = 0.f;                          // start of the current flight
    float x2 = 0.f, y2 = 0.f;                          // end of the current flight
    float mx = 0.f, my = 0.f;                          // control point
    float px1 = 0.f, py1 = 0.f, px2 = 0.f, py2 = 0.f;  // the outward flight, kept for the return
    float per = 0.f;                                   // progress along the current flight
    std::shared_ptr<TRGB> _rgb;                        // none: white
    UString state;                                     // "", "START", "END", "BACK"
    UString q;                                         // the text
    int time = 0;                                      // clock time at which the current flight starts
    std::shared_ptr<TBMFont> font;

    virtual ~TFlyText() = default;
    virtual void draw();
    // Draws text with the font's spacing 0, centred when `centred` is not 0, else left.
    static void drawMyText(const UString& text, int x, int y, TBMFont* font, int centred);
    // x + half the text's width (nothing calls it).
    static int textEnd(const UString& text, int x, int y, TBMFont* font, int centred);
    virtual void _updateStart();
    virtual void _updateBack();
    virtual void _updateMyParticles();
    virtual void update();
    virtual void start(float x1, float y1, float x2, float y2, float mx, float my, int delay);
    virtual void getBack(int delay);
};

using TFlyTextList = plat::ObjList<TFlyText>;
extern std::unique_ptr<TFlyTextList> flyTexts;

std::shared_ptr<TFlyText> createFlyText(const UString& text, std::shared_ptr<TBMFont> font);
void _updateFlyTexts();
void _drawFlyTexts();
void loadFlyTexts();  // does nothing
