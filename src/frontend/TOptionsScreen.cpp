// The options dialog over the main menu or the in-game menu: music and sound volume as two rows
// of ten bulbs with minus and plus, the window / full screen switch, and OK.
#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "screen/TGlobalSnd.h"
#include "framework/TMouse.h"
#include "screen/TOptions.h"
#include "framework/TSnow.h"
#include "frontend/DialogLoop.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Draw.h"
#include "platform/Input.h"

namespace {

// Runs the dialog as a blocking loop: a frame is updated and drawn, then button clicks change the
// volumes or the screen mode, and the settings are saved once after the fade-out. Clicks on the
// bulbs are handled separately, inside update, by testing the mouse against the same positions
// that the drawing uses.
constexpr int kBulbs = 10;
constexpr float kBulbX = 379, kBulbStep = 18, kMusicY = 210, kSoundY = 291;

// Centre of bulb n, counted from 1: bulb 1 is at 379, bulb 10 at 379 + 9 x 18 = 541.
float bulbX(int n) { return kBulbX + kBulbStep * static_cast<float>(n - 1); }

}  // namespace

void TOptions::setup() {
    Gui = loadGui(bDir + U"gfx/gui/options/options.gui");
    bulb[0] = plat::loadPicture(bDir + U"gfx/gui/options/bulb_off.png");
    bulb[1] = plat::loadPicture(bDir + U"gfx/gui/options/bulb_on.png");
    // The hit test in _updateGUIOperations relies on this centring when it subtracts half the
    // picture's size.
    for (auto& b : bulb)
        if (b) plat::midHandle(b);
}

void TOptions::mainLoop(TEkran* parent) {
    ekran = parent;
    alpha = 0;
    dAlpha = 1;
    for (;;) {
        runFrame(*this);
        // The dialog still reacts while it fades out.
        if (plat::keyHit(plat::VK::Escape) > 0 || (Gui && Gui->clickedItem(U"ok"))) dAlpha = 0;
        if (Gui && (Gui->clickedItem(U"on") || Gui->clickedItem(U"off"))) switchScreen();
        struct Step {
            const char32_t* id;
            int* vol;
            int by;
        };
        // In the button ids 1 stands for music and 2 for sound.
        for (const Step& s : {Step{U"plus1", &musicVol, 1}, Step{U"plus2", &soundVol, 1},
                              Step{U"minus1", &musicVol, -1}, Step{U"minus2", &soundVol, -1}})
            if (Gui && Gui->clickedItem(s.id)) {
                *s.vol += s.by;
                checkSoundStuff();
            }
        // Alpha is also 0 on entry, so the target must be tested too, or the dialog could close
        // before it appears.
        if (alpha == 0 && dAlpha == 0) break;
    }
    saveOptions();
}

void TOptions::update() {
    _updateSystem();
    _updateGUIOperations();
    _updateAlpha();
    _updateSnow();
    // Keeps the menu's slide-in and stars moving beneath the dialog.
    if (mainMenuScreen) mainMenuScreen->_updateAnims();
    _updateGui();
}

void TOptions::_updateGUIOperations() {
    if (Gui) {
        // Exactly one of the two switch items is on at a time, chosen by fullScreen.
        if (auto off = Gui->getItem(U"off")) off->setState(fullScreen == 0 ? 1 : 0, fullScreen == 0 ? 1 : 0);
        if (auto on = Gui->getItem(U"on")) on->setState(fullScreen != 0 ? 1 : 0, fullScreen != 0 ? 1 : 0);
    }
    if (!mouse || !mouse->leftPressed || !bulb[1]) return;
    const float w = static_cast<float>(plat::imageWidth(bulb[1]));
    const float h = static_cast<float>(plat::imageHeight(bulb[1]));
    for (int n = 1; n <= kBulbs; ++n) {
        const float x = bulbX(n);
        if (mouse->inRect(x - w / 2, kMusicY - h / 2, w, h)) {
            // A bulb sets 1 to 10 directly, so a volume of 0 can be reached in this dialog only
            // through the minus buttons.
            musicVol = n;
            if (globalSnd) {
                globalSnd->setMusicVol(musicVolFloat());
                globalSnd->click();
            }
        }
        if (mouse->inRect(x - w / 2, kSoundY - h / 2, w, h)) {
            soundVol = n;
            if (globalSnd) {
                globalSnd->setSoundVol(soundVolFloat());
                globalSnd->click();
            }
        }
    }
}

void TOptions::draw() {
    _drawBack();
    _drawGui();
    _drawBars();
    _drawMouse();
}

void TOptions::_drawBack() { drawBeneath(ekran, 1); }

void TOptions::_drawBars() {
    plat::setScale(1, 1);
    // The bulbs are not part of the Gui and must take the dialog's alpha themselves to fade with
    // it.
    plat::setAlpha(alpha);
    plat::setColor(255, 255, 255);
    for (int n = 1; n <= kBulbs; ++n) {
        // A volume of 3 lights bulbs 1 to 3; 0 lights none.
        plat::drawImage(bulb[musicVol >= n ? 1 : 0], bulbX(n), kMusicY);
        plat::drawImage(bulb[soundVol >= n ? 1 : 0], bulbX(n), kSoundY);
    }
}
