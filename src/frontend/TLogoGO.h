// The maker's logo intro with its title music: a panel, a sweeping bar, seven bouncing letters,
// the slogan, and an optional partner screen. Skipped by Space, Enter or a left click.
#pragma once

#include <array>

#include "platform/Audio.h"
#include "platform/Picture.h"

// A millisecond stopwatch.
class ATimer {
public:
    int time = 0;    // clock value at the last reset
    int _ticks = 0;  // milliseconds since then, at the last reading

    ATimer();
    virtual ~ATimer() = default;
    virtual void reset();
    virtual int ticks();
};

class TLogoGO {
public:
    plat::PictureRef bmpBigRect;  // the red panel
    plat::PictureRef bmpCircle;   // the arc
    plat::PictureRef bmpFrame;    // the white frame
    std::array<plat::PictureRef, 7> tolvaro;  // the letters of the logo, in order
    plat::PictureRef bmpGames;    // the slogan
    ATimer timer;                 // stage clock
    int x = 120, y = 170;         // the panel
    std::array<int, 7> xpos{}, ypos{};  // where each letter comes to rest
    std::array<int, 7> lastTimer{};     // stage time at which each letter landed; -1 while falling
    std::array<int, 7> bLevel{};        // not used
    int stage = -1;
    float fade = 0.f;  // not used
    plat::PictureRef playLogo;  // the partner screen, when the resource folder has one
    int showPartnerLogo = 0;
    float a = 1.f;  // alpha of the black cover

    TLogoGO();
    virtual ~TLogoGO() = default;

    // Draws the current stage and moves on when it is done; 1 once the last stage is done.
    virtual int Draw();
    virtual void NextStage();
    virtual int stage_start();
    virtual int stage0();
    virtual int Stage1();
    virtual int Stage2();
    virtual int Stage3();
    virtual int Stage4();
    virtual int Stage5();
    virtual int Stage6();
    virtual int Stage7();
    virtual int Stage8();
    virtual int stage9();
    virtual int stage10();
    virtual int stage11();

private:
    void drawBase();
    void drawLettersAtRest(int from, int to);
    // Letter j falling (while it has not landed) or bouncing; rank k sets its start.
    void dropLetter(int j, int t, float startOffset);
    bool landedFor(int j, int t, int ms) const;
};

extern plat::SoundRef titleMusic;
extern plat::Channel _musicChannel;

// Runs the whole intro; returns when it has finished or was skipped.
void Logo_go();
// The same with a logo made by the caller (a tool or a test that watches its frames).
void Logo_go(TLogoGO& logo);
// The title music alone: load, play at a fifth of the music volume, stop.
void wgrajTytulowaMuzyczke();
void zagrajTytulowaMuzyczke();
void stopTytulowaMuzyczke();
