// The player's settings (screen mode, volumes, rated flag) with their file, the graphics
// window they open, and the options dialog (its screen code, which needs the widget toolkit,
// is in frontend/TOptionsScreen.cpp).
#pragma once

#include <array>
#include <memory>

#include "screen/TEkran.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TOptions : public TEkran {
public:
    TEkran* ekran = nullptr;               // the screen the dialog is drawn over (apart from the base field)
    std::array<plat::PictureRef, 2> bulb;  // [0] unlit, [1] lit bulb of the volume rows
    int fullScreen = 1;                    // 1 full screen, 0 window
    int soundVol = 5;                      // 0..10
    int musicVol = 5;                      // 0..10
    int debugMode = 1;                     // debug overlay; never saved
    int rated = 0;                         // kept in the settings file only

    TOptions();
    ~TOptions() override;

    // --- the dialog ---
    void setup() override;  // layout and the two bulb pictures
    void draw() override;
    void update() override;

    // --- the settings ---
    // Writes the settings file (atomically: a failed write keeps the old file).
    virtual void saveOptions();
    // Reads the settings file, writing the defaults first when it is missing; the volumes are
    // clamped to 0..10 and any non-zero screen flag counts as full screen; then the volumes go
    // to the sound manager.
    virtual void loadOptions();
    virtual float soundVolFloat();  // soundVol / 10
    virtual float musicVolFloat();  // musicVol / 10
    // Opens the graphics window for fullScreen and sets the 800 x 600 virtual screen. A window
    // takes the size that fits the desktop's usable area with its frame. When full screen cannot
    // be opened twice, falls back to a window (fullScreen 0); when that window cannot be opened,
    // 640 x 480 is tried; when no window can be opened at all, reports it and ends the program.
    virtual void openScreen();

    // --- the dialog ---
    virtual void _drawBack();
    virtual void _drawBars();
    virtual void _updateGUIOperations();
    // Runs the dialog over parent until it has faded out, then saves the settings.
    virtual void mainLoop(TEkran* parent);

    // Clamps both volumes to 0..10 and gives them to the sound manager.
    virtual void checkSoundStuff();
    // fullScreen = not fullScreen, then openScreen.
    virtual void switchScreen();

    // myDocsFolder + "/Data/settings.dat".
    static UString settingsPath();
};

// The window's size for an area of availW x availH pixels: the largest size of the game's 4:3
// proportions that fits, 1024 x 768 where that fits; 640 x 480 when the area is unknown.
void windowSizeFitting(int availW, int availH, int& w, int& h);

extern std::unique_ptr<TOptions> options;
