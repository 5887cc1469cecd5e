// The lose screen: stays invisible while the time-up word shows, then fades in over the game;
// its two buttons restart the level or go to the main menu.
#include "match3/TLoseScreen.h"

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TParticle.h"
#include "framework/TxtFile.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "match3/TMainGame.h"
#include "platform/Draw.h"

std::unique_ptr<TLoseScreen> loseScreen;

void TLoseScreen::setup() {
    Gui = loadGui(bDir + U"gfx/gui/loseScreen/loseScreen.gui");
    img = loadImage2(bDir + U"gfx/gui/loseScreen/panel.png");
    if (img) plat::midHandle(img);
}

void TLoseScreen::prepare() {
    STANDARD_DATA();
    toExit = 0;
    // Far below 0: the pop-up stays invisible for about 2.7 s while the time-up word shows.
    alpha = -8;
    dAlpha = 1;
    wynik.clear();
    ekran = mainGame.get();
}

UString TLoseScreen::mainLoop() {
    prepare();
    for (;;) {
        runFrame(*this);
        if (alpha > 0 && dAlpha == 1 && Gui) {
            if (Gui->clickedItem(U"RESTART"))
                goRESTART();
            else if (Gui->clickedItem(U"MAINMENU"))
                goMAIN_MENU();
        }
        if (dAlpha == 0 && alpha == 0) toExit = 1;
        if (toExit != 0) break;
    }
    return wynik;
}

void TLoseScreen::goRESTART() {
    wynik = U"RESTART";
    dAlpha = 0;
}

void TLoseScreen::goMAIN_MENU() {
    wynik = U"MAIN-MENU-RESTART";
    dAlpha = 0;
}

void TLoseScreen::update() {
    _updateSystem();
    _updateBack();
    _updateAlpha();
    _updateEmitters();
    _updateParticles(particlesList.get());
    _updateGui();
}

void TLoseScreen::_updateBack() {
    if (mainGame) mainGame->_updateFromOtherScreen();
}

void TLoseScreen::draw() {
    _drawBack();
    _drawGui();
    _drawFade();
    _drawMouse();
}

void TLoseScreen::_drawBack() {
    if (mainGame) mainGame->draw();
    plat::setColor(255, 255, 255);
    plat::setAlpha(alpha);
    plat::setBlend(plat::Blend::Alpha);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    plat::drawImage(TParticle::img[10], 400, 140);
    if (Gui)
        Gui->_listaObiektow.forEach([this](const std::shared_ptr<TGuiObject>& o) {
            o->_alpha = alpha;
            o->_dAlpha = alpha;
        });
}
