// The pick-mode dialog: no fades; the first yes or no, by click or key, is the answer.
#include "frontend/TPickMode.h"

#include "framework/Folders.h"
#include "framework/TMouse.h"
#include "frontend/DialogLoop.h"
#include "gui/TGui.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// The dialog resets its input on opening, then hands itself and its layout to the shared yes/no
// loop, whose answer it returns. Its own update and draw only serve the frames, and both cope with
// a missing layout.
std::unique_ptr<TPickMode> pickMode;

TPickMode::TPickMode() { id = U"PickMode"; }
TPickMode::~TPickMode() = default;

void TPickMode::setup() {
    gui = loadGui(bDir + U"gfx/gui/pickmode/pickmode.gui");
    font14 = plat::loadFont(bDir + U"gfx/fonts/bluehigh.ttf", 14, true);
    font22 = plat::loadFont(bDir + U"gfx/fonts/bluehigh.ttf", 22, true);
}

void TPickMode::prepare() {
    ekran = mainMenuScreen;
    if (gui)
        if (auto no = gui->getItem(U"no")) no->setState(1, 1);
    // Presses still waiting from the menu are dropped here, both in the platform's queues and in
    // the mouse object, or the click that opened the dialog could answer it.
    plat::flushMouse();
    plat::flushKeys();
    if (mouse) mouse->clear();
}

int TPickMode::mainLoop() {
    prepare();
    return yesNoLoop(*this, gui.get());
}

void TPickMode::update() {
    if (gui) gui->update();
}

void TPickMode::draw() {
    drawBeneath(ekran, 1);
    if (gui) gui->draw();
    plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    _drawMouse();
}
