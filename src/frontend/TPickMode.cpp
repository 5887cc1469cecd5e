// The pick-mode dialog: no fades; the first yes or no, by click or key, is the answer.
#include "frontend/TPickMode.h"

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "framework/TMouse.h"
#include "gui/TGui.h"
#include "platform/Draw.h"
#include "platform/Input.h"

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
    plat::flushMouse();
    plat::flushKeys();
    if (mouse) mouse->clear();
}

int TPickMode::mainLoop() {
    prepare();
    for (;;) {
        AspectCls();
        if (deltaTime) {
            deltaTime->Update();
            delta = deltaTime->CurrDelta();
        }
        plat::pollSystem();
        if (mouse) mouse->update();
        update();
        draw();
        plat::flip(true);
        const bool yes = gui && gui->clickedItem(U"yes");
        const bool enter = plat::keyHit(plat::VK::Enter) > 0;
        if (yes || enter) return 1;
        const bool no = gui && gui->clickedItem(U"no");
        const bool escape = plat::keyHit(plat::VK::Escape) > 0;
        if (no || escape) return 0;
    }
}

void TPickMode::update() {
    if (gui) gui->update();
}

void TPickMode::draw() {
    if (ekran) ekran->draw();
    plat::setColor(255, 255, 255);
    plat::setAlpha(1);
    plat::setRotation(0);
    if (gui) gui->draw();
    plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    _drawMouse();
}
