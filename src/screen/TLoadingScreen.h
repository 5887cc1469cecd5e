// The loading screen: a background with seven progress dots while the game loads its
// resources in seven steps, with a fade in from black before and out to black after.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "screen/TEkran.h"
#include "platform/Picture.h"

class TLoadingScreen : public TEkran {
public:
    plat::PictureRef back;
    plat::PictureRef loadTxt;             // loaded, never drawn
    std::array<plat::PictureRef, 2> dot;  // [0] pending (sets the spacing only), [1] done
    int p = 0;                            // steps done
    int maxProgress = 7;
    // What each of the seven steps loads. The start-up fills these in, since only it knows
    // every screen and loader; an empty one only counts its dot.
    std::array<std::function<void()>, 7> parts;

    // Loads the four pictures (a missing one is reported and left out).
    TLoadingScreen();
    ~TLoadingScreen() override;

    void draw() override;  // draw2, then a flip with the 60 Hz sync

    virtual void _drawBack();
    virtual void _drawProgress();
    virtual void draw2();
    virtual void fadeMeUp();
    virtual void PART1();
    virtual void PART2();
    virtual void PART3();
    virtual void PART4();
    virtual void PART5();
    virtual void PART6();
    virtual void PART7();
    // Polls the system (a quit request saves and ends), counts one step (at most maxProgress) and
    // redraws.
    virtual void progress();
    virtual void fadeMeDown();

private:
    void runPart(int n);  // step n's loaders, then its dot
    // One frame of a fade: the overlay's alpha a moves by step x delta over the screen.
    void fadeFrame(float& a, float step);
};

extern std::unique_ptr<TLoadingScreen> loading;
