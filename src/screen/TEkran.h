// The base of every screen and dialog: result string, GUI alpha and black fade with their
// targets, the widget container, the screen drawn underneath a dialog. Also the per-frame
// system update every screen's update runs first.
#pragma once

#include <memory>
#include <type_traits>

#include "framework/Approach.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TGui;

class TEkran {
public:
    UString id = U"Screen Object";
    UString wynik;      // the screen's result (the next place for a full screen)
    int _exit = 0;      // leave-the-loop flag for screens that use one
    float alpha = 1.f;  // GUI opacity
    float dAlpha = 1.f;
    float fade = 0.f;  // black overlay (0 clear, 1 black)
    float dFade = 0.f;
    float fadeSpeed = 0.05f;
    std::shared_ptr<TGui> Gui;
    TEkran* ekran = nullptr;  // the screen drawn underneath a dialog (not owned)
    int _startTime = 0;       // clock value at which the screen's current stage began

    TEkran();
    virtual ~TEkran();

    virtual void setup() {}
    virtual void _drawGui();
    virtual void _drawFade();
    virtual void _drawMouse();
    virtual void draw() {}
    virtual void _updateFade();
    virtual void _updateAlpha();
    virtual void _updateGui();
    virtual void update() {}
    virtual plat::Pixmap _getMyScreen();
    virtual void STANDARD_DATA();

    // What a dialog drawn over this screen (with draw) keeps running: the screen's own
    // animations only, and those with its effect lists. Screens that dialogs open over
    // override them; base: nothing moves.
    virtual void _updateAnims() {}
    virtual void _updateFromOtherScreen() {}
};

// The main menu as the dialogs over it see it: they draw it and keep it animated. Set at
// start-up once the menu exists; none before (the dialogs then draw nothing beneath).
extern TEkran* mainMenuScreen;

// The per-frame system update: timer and delta, system poll, mouse, sound, the quit keys (left
// Alt+F4, left Command+Q, the system's quit request) and the screen-mode key (left Command+F).
void _updateSystem();
// The quit requests of the last poll: left Alt+F4 (Alt down when F4 went down), left Command+Q,
// the system's request (the window closed, SIGTERM, SIGHUP, SIGINT). Any of them saves and ends
// the program; without one nothing happens.
void honourQuitRequest();
// The save-and-end sequence's first half, shared by every exit: the profiles (once their list
// has been read: a quit while loading never writes an empty list over the players) and the
// settings, only where the user folder can be written; then the system mouse pointer.
void saveProfilesAndSettings();
// Saves the profiles and the settings, shows the mouse pointer and ends the program.
[[noreturn]] void saveAndEnd();

// One frame of a modal loop, the one step every screen, dialog and the loading screen repeat:
// clear the bars and the screen, the frame's own steps (its update and drawing, in the order the
// screen needs), the quit requests honoured, and the frame shown with the 60 Hz sync. The loop
// then reads its choices and decides whether to go on. Steps that return a bool leave the frame
// unshown when they return false (a loop that stops before showing its last frame).
void beginFrame();
bool endFrame(bool show = true);
template <class Steps>
bool runFrameWith(Steps&& steps) {
    beginFrame();
    if constexpr (std::is_void_v<decltype(steps())>) {
        steps();
        return endFrame();
    } else {
        return endFrame(steps());
    }
}
// The common case: the screen's update, then its draw.
void runFrame(TEkran& screen);
