// The credits: a dialog over the main menu whose lines slide in over a background picture.
#pragma once

#include <array>
#include <memory>

#include "screen/TEkran.h"
#include "platform/ObjList.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TBMFont;

// One credit line: slides in from its side to its resting point and fades with the credits.
class TCreditsTxt {
public:
    UString txt;
    int fontN = 0;  // index into font: 0 the large face, 1 the small one
    float x = 0.f, y = 0.f;
    float dx = 0.f, dy = 0.f;  // resting position
    float per = 0.f;           // progress 0 to 1
    float rPer = 0.f;          // remaining distance factor, 1 to 0
    int kier = 0;              // 0: ends at x and arrives from the left; else starts at x, from the right

    // 0: "gfx/fonts/bluehigh.ttf" at 16 px, 1: the same at 12 px.
    static std::array<std::shared_ptr<TBMFont>, 2> font;

    virtual ~TCreditsTxt() = default;
    // alpha is the credits' own; a line shows at its progress times that.
    virtual void draw(float alpha);
    virtual void update();
    virtual void reset();
};

class TCredits : public TEkran {
public:
    plat::PictureRef img;  // "gfx/gui/credits/back.jpg", top-left
    plat::ObjList<TCreditsTxt> creditsList;

    TCredits();
    ~TCredits() override;

    // The background, the two fonts and the lines of "data/credits.dat".
    void setup() override;
    void draw() override;
    void update() override;

    virtual void prepare();
    // Runs the credits over the main menu until they have faded out; always 0.
    virtual int mainLoop();

    // Reads the lines of a credits file (a missing file gives no lines).
    void loadLines(const UString& path);
};

extern std::unique_ptr<TCredits> credits;
