// The win summary: the pop-up over a won level that flies in, letter by letter, the stars
// collected, the time and score bonuses and the stars earned, and pays them into the profile.
#pragma once

#include <array>
#include <memory>

#include "screen/TEkran.h"
#include "framework/TParticle.h"
#include "framework/TDim.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TBMFont;

class TWinScreen : public TEkran {
public:
    std::unique_ptr<TParticleList> myParticles;  // nothing adds to it
    plat::PictureRef img;                        // the panel
    int toExit = 0;
    std::shared_ptr<TBMFont> font1;  // the rows' letters
    std::shared_ptr<TBMFont> font2;  // the earned-stars row
    float alphaT = 0.f, dAlphaT = 0.f;
    std::array<float, 4> pointsAlpha{}, dPointsAlpha{};
    std::array<int, 4> pointsTime{};
    UString txtStarsCollected, txtTimeBonus, txtScoreBonus, txtEarnedStars, txtClick;

    TWinScreen();
    ~TWinScreen() override;

    void setup() override;
    void draw() override;
    void update() override;

    virtual void _drawBack();
    virtual void _drawText();
    virtual void _drawPoints() {}
    virtual void _drawBackPanel() {}
    virtual void _updateBack();
    virtual void _updateAlphaT();
    virtual void _updateMyParticles() {}
    virtual void _updatePoints();
    virtual TRGB randomRGB();
    virtual TRGB setRGB(int n);
    virtual void createTextsNormal();
    virtual void createTextsRelaxed();
    virtual void createTexts();
    virtual int przeliczPunkty(int points);
    virtual int przeliczCzas(float seconds);
    virtual void prepare();
    virtual UString mainLoop();
    virtual void goExit();

    // One row: the label flies in from the right ending at x 470, the value from the left
    // starting at x 540; `spacing` pixels per letter.
    void addRow(const UString& label, int value, int y, int labelCy, int labelDelay, int valueCy, int valueDelay,
                const std::shared_ptr<TBMFont>& font, int spacing);
};

extern std::unique_ptr<TWinScreen> winScreen;
