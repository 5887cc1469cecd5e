// The in-game menu: fades in over the still-moving game; the last choice made before it has
// faded out is its result.
#include "match3/TInGameMenu.h"

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "screen/TOptions.h"
#include "gui/TGui.h"
#include "match3/TMainGame.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// Runs a modal loop over the game: each pass updates, draws and flips, and only then reads the GUI
// and the keyboard, so a choice shows its effect from the next pass on. Choosing does not leave at
// once; it stores the result and sets dAlpha to 0, and the loop ends when alpha has come down as
// well. The game behind is updated and drawn through mainGame in the same passes.
std::unique_ptr<TInGameMenu> inGameMenu;

namespace {
constexpr float kVeil = 0.55f;  // darkness of the veil over the game once the menu is in
}  // namespace

void TInGameMenu::setup() { Gui = loadGui(bDir + U"gfx/gui/inGameMenu/inGameMenu.gui"); }

void TInGameMenu::prepare() {
    toExit = 0;
    alpha = 0;
    dAlpha = 1;
    wynik = U"RESUME";
    ekran = mainGame.get();
}

UString TInGameMenu::mainLoop() {
    prepare();
    for (;;) {
        runFrame(*this);
        _controlGUI();
        _controlKEYBOARD();
        if (dAlpha == 0 && alpha == 0) toExit = 1;
        if (toExit != 0) break;
    }
    return wynik;
}

void TInGameMenu::_controlGUI() {
    if (!Gui) return;
    // Also while fading out: a later click replaces the result.
    if (Gui->clickedItem(U"RESTART")) {
        wynik = U"RESTART";
        dAlpha = 0;
    }
    if (Gui->clickedItem(U"RESUME")) {
        wynik = U"RESUME";
        dAlpha = 0;
    }
    if (Gui->clickedItem(U"OPTIONS")) goOptions();
    if (Gui->clickedItem(U"MAINMENU")) {
        wynik = U"MAIN-MENU";
        dAlpha = 0;
    }
}

void TInGameMenu::_controlKEYBOARD() {
    if (plat::keyHit(plat::VK::Escape) > 0) {
        wynik = U"RESUME";
        dAlpha = 0;
    }
}

void TInGameMenu::goOptions() {
    if (!options) return;
    optionsOpen = 1;
    options->mainLoop(this);
    optionsOpen = 0;
}

void TInGameMenu::update() {
    _updateSystem();
    _updateBack();
    _updateAlpha();
    _updateGui();
}

void TInGameMenu::_updateBack() {
    if (mainGame) mainGame->_updateFromOtherScreen();
}

void TInGameMenu::draw() {
    _drawBack();
    // Under the options dialog only the dimmed game shows, never a second window.
    if (optionsOpen) return;
    _drawGui();
    _drawMouse();
}

void TInGameMenu::_drawBack() {
    if (mainGame) mainGame->draw();
    // The game, and a hint's panel on it, lie dimmed under the menu.
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
    plat::setBlend(plat::Blend::Alpha);
    plat::setColor(0, 0, 0);
    plat::setAlpha(kVeil * alpha);
    plat::drawRect(0.f, 0.f, 800.f, 600.f);
    plat::setAlpha(alpha);
    plat::setColor(255, 255, 255);
}
