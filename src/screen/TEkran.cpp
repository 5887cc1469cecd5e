// The screen base and the per-frame system update.
#include "screen/TEkran.h"

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "screen/TGlobalSnd.h"
#include "framework/TMouse.h"
#include "screen/TOptions.h"
#include "screen/TProfileManager.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Draw.h"
#include "platform/Input.h"
#include "platform/System.h"

// Supplies what screens share (fading, widgets, a picture of themselves) and the system work
// around each frame. The update helpers move `alpha` and `fade` towards their targets by steps
// scaled with the global `delta`, which `_updateSystem` refreshes. Quit requests are checked both
// there and in `endFrame`, and both lead to saving before the program ends.
TEkran* mainMenuScreen = nullptr;

TEkran::TEkran() = default;
TEkran::~TEkran() = default;

void TEkran::_drawGui() {
    if (Gui) Gui->draw();
}

// Covers the 800 x 600 area with black at opacity `fade`: 0 leaves the picture visible, 1 hides
// it. The drawing state set here is not restored.
void TEkran::_drawFade() {
    plat::setBlend(plat::Blend::Alpha);
    plat::setScale(1, 1);
    plat::setRotation(0);
    plat::setAlpha(fade);
    plat::setColor(0, 0, 0);
    plat::drawRect(0, 0, 800, 600);
}

void TEkran::_drawMouse() {
    if (mouse) mouse->draw();
}

void TEkran::_updateFade() { approach(fade, dFade, fadeSpeed * delta); }
void TEkran::_updateAlpha() { approach(alpha, dAlpha, 0.05f * delta); }
void TEkran::_updateGui() {
    if (!Gui) return;
    // Widgets follow the screen's fade with no lag of their own.
    Gui->_listaObiektow.forEach([this](const std::shared_ptr<TGuiObject>& o) {
        // Value and target are set together, so a widget has nothing left to approach when it
        // updates.
        o->_alpha = alpha;
        o->_dAlpha = alpha;
    });
    Gui->update();
}

plat::Pixmap TEkran::_getMyScreen() {
    AspectCls();
    draw();
    return plat::grabPixmap(0, 0, plat::graphicsWidth() - 1, plat::graphicsHeight() - 1);
}

void TEkran::STANDARD_DATA() {
    alpha = dAlpha = 1;
    fade = dFade = 0;
}

void saveProfilesAndSettings() {
    // Without a home folder nothing is written.
    if (userDataWritable()) {
        // Profiles are written only once `listRead` is set; options do not depend on it.
        if (profileManager && profileManager->listRead) profileManager->save();
        if (options) options->saveOptions();
    }
    plat::showPointer();
}

void saveAndEnd() {
    saveProfilesAndSettings();
    plat::endProgram(0);
}

namespace {
bool altF4OrSystemQuit() {
    return plat::keyHitWith(plat::VK::LAlt, plat::VK::F4) > 0 || plat::appTerminate();
}
bool commandQ() { return plat::keyDown(plat::VK::LSys) && plat::keyHit('Q') > 0; }
}  // namespace

void honourQuitRequest() {
    if (altF4OrSystemQuit() || commandQ()) saveAndEnd();
}

void _updateSystem() {
    // Comes first so that everything updated later in the frame uses the new step.
    if (deltaTime) {
        deltaTime->Update();
        delta = deltaTime->CurrDelta();
    }
    plat::pollSystem();
    if (mouse) mouse->update();
    if (globalSnd) globalSnd->update();
    if (altF4OrSystemQuit()) saveAndEnd();
    if (plat::keyDown(plat::VK::LSys) && plat::keyHit('F') && options) options->switchScreen();
    if (commandQ()) saveAndEnd();
}

void beginFrame() { AspectCls(); }

bool endFrame(bool show) {
    // Runs before the flip and even when `show` is false, so a frame that is not shown can still
    // quit.
    honourQuitRequest();
    if (show) plat::flip(true);
    return show;
}

void runFrame(TEkran& screen) {
    runFrameWith([&screen] {
        screen.update();
        screen.draw();
    });
}
