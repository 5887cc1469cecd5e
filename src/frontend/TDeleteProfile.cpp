// The delete confirmation: OK or Enter deletes, cancel or Escape keeps; cancel wins a tie.
#include "frontend/TDeleteProfile.h"

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TSnow.h"
#include "frontend/DialogLoop.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// Asks for a yes or no over the running main menu and returns the choice as a number. mainLoop
// blocks until the dialog has faded in, been answered and faded out again; alpha is the current
// visibility and dAlpha the value it heads for, and both drive the loop.
std::unique_ptr<TDeleteProfile> deleteProfile;

TDeleteProfile::TDeleteProfile() { id = U"DeleteProfile"; }
TDeleteProfile::~TDeleteProfile() = default;

void TDeleteProfile::setup() { Gui = loadGui(bDir + U"gfx/gui/deleteProfile/deleteProfile.gui"); }

void TDeleteProfile::prepare() {
    alpha = 0;
    dAlpha = 1;
    wynik = 0;
    plat::flushKeys();
}

int TDeleteProfile::mainLoop() {
    prepare();
    for (;;) {
        runFrame(*this);
        // Read every frame, so keys pressed while the dialog fades in are dropped.
        const bool enter = plat::keyHit(plat::VK::Enter) > 0;
        const bool escape = plat::keyHit(plat::VK::Escape) > 0;
        if (alpha == 1) {
            // Answers count only at full visibility. Cancel is tested second so that it overwrites
            // an OK from the same frame.
            if ((Gui && Gui->clickedItem(U"OK")) || enter) {
                wynik = 1;
                dAlpha = 0;
            }
            if ((Gui && Gui->clickedItem(U"cancel")) || escape) {
                wynik = 0;
                dAlpha = 0;
            }
        }
        // prepare sets dAlpha to 1, so this cannot end the loop before a choice has set it to 0.
        if (alpha == 0 && dAlpha == 0) break;
    }
    // Keeps leftover key presses from reaching the screen that asked.
    plat::flushKeys();
    return wynik;
}

void TDeleteProfile::update() {
    if (mainMenuScreen) mainMenuScreen->_updateAnims();
    _updateSystem();
    _updateSnow();
    _updateAlpha();
    if (Gui) Gui->update();
}

void TDeleteProfile::draw() {
    _drawBack();
    _drawGui();
    _drawMouse();
}

void TDeleteProfile::_drawBack() {
    drawBeneath(mainMenuScreen, 1);
    if (Gui)
        Gui->_listaObiektow.forEach([this](const std::shared_ptr<TGuiObject>& o) {
            // Each object has its own fade values; setting both on every draw, before _drawGui,
            // keeps them in step with the dialog.
            o->_alpha = alpha;
            o->_dAlpha = alpha;
        });
}
