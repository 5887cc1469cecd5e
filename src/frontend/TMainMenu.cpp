// The main menu: opening, the menu loop, its buttons and keys, the slide-in of the items, the
// stars under the title and the credits that open by themselves after eight idle seconds.
#include "frontend/TMainMenu.h"

#include <algorithm>
#include <cstdint>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "screen/TGlobalSnd.h"
#include "screen/TOptions.h"
#include "screen/TProfileManager.h"
#include "framework/TSnow.h"
#include "framework/TxtFile.h"
#include "frontend/TCredits.h"
#include "frontend/TPickMode.h"
#include "gui/TButton.h"
#include "gui/TGui.h"
#include "gui/TPLXAnimation.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Input.h"
#include "platform/Rng.h"
#include "tree/TTreeScreen.h"

// Drives the menu from mainLoop, which prepares the screen, runs frames and then polls the buttons
// and keys. An action either opens a dialog, whose own loop blocks until it closes, or stores a
// result in wynik and starts the fade to black that ends the loop. The slide-in is one eased
// value, lPer, advanced by _updateAnims and turned into item positions and opacity by
// _updateGuiAlpha. A deadline on the clock opens the credits and is pushed back after each dialog.
std::unique_ptr<TMainMenu> mainMenu;

namespace {
// True once the clock has passed the deadline, right across the clock's wrap.
bool clockPassed(int deadline) { return plat::clockDiff(plat::millisecs(), deadline) > 0; }
// Deadlines go through clockAdd, the counterpart of the clockDiff test above, so that they too
// survive the clock's wrap.
int clockIn(int ms) { return plat::clockAdd(plat::millisecs(), ms); }
}  // namespace

TMainMenu::TMainMenu() { id = U"MainMenu"; }
TMainMenu::~TMainMenu() = default;

void TMainMenu::setup() {
    const TTxtFile t = loadTxtFile(bDir + U"txt/mainMenu.txt");
    // Entries of the text file are numbered from 1, the array from 0.
    for (int k = 0; k < 3; ++k) txtHello[static_cast<std::size_t>(k)] = readTxtData(t, k + 1);
    panel = loadImage2(bDir + U"gfx/gui/mainMenu/panel.png");
    if (panel) plat::midHandle(panel);
    logo = loadImage2(bDir + U"gfx/gui/mainMenu/title.png");
    if (logo) plat::midHandle(logo);
    Gui = loadGui(bDir + U"gfx/gui/mainMenu/mainMenu.gui");
}

void TMainMenu::resetCreditsTime() { creditsTime = clockIn(8000); }

// --- opening ----------------------------------------------------------------------------------

void TMainMenu::prepare() {
    // Called at every entry to mainLoop, so a changed player name shows and the items slide in
    // afresh.
    _prepareProfileManagerButton();
    _prepareSelf();
    _prepareAnims();
    if (globalSnd) globalSnd->playMyMusic(U"main menu");
}

void TMainMenu::_prepareProfileManagerButton() {
    if (!Gui) return;
    auto b = Gui->getItemAs<TButton>(U"manager");
    if (!b) return;
    const TProfile* p = profileManager ? profileManager->profile.get() : nullptr;
    // The name is wrapped in the first two texts; without a profile manager or an active profile
    // the third stands alone.
    b->_txt = p ? txtHello[0] + p->name + txtHello[1] : txtHello[2];
    b->countDims();
}

void TMainMenu::_prepareSelf() {
    _exit = 0;
    // Starts fully black with a clear target, so the screen fades in.
    fade = 1;
    dFade = 0;
    // The first frame's delta must not measure the loading or the screen before.
    for (int k = 0; k < 51; ++k) {
        if (deltaTime) {
            deltaTime->Update();
            delta = deltaTime->CurrDelta();
        }
        plat::pollSystem();
    }
    // Removes stars left over from the previous opening.
    starParticles.clear();
    x2 = 400;
    y2 = 60;
    resetCreditsTime();
}

void TMainMenu::_prepareAnims() {
    if (treeScreen) treeScreen->setNightTree();
    // Both go back to 0 together: lPer is used by _updateGuiAlpha before _updateAnims next
    // computes it from per.
    per = 0;
    lPer = 0;
}

// --- the loop ---------------------------------------------------------------------------------

UString TMainMenu::mainLoop() {
    prepare();
    for (;;) {
        runFrame(*this);
        // Without a profile manager this is false, and the controls are polled as usual.
        const bool noProfile = profileManager && !profileManager->profile;
        // The exact comparison works because per is clamped to 1, where the sine of 90 degrees
        // gives 1.
        if (noProfile && lPer == 1.f) {
            // The first player is asked for as soon as the items have slid in.
            profileManager->createNewProfile();
            resetCreditsTime();
        } else {
            _controlGUI();
            _controlKEYBOARD();
        }
        // Keeps the credits from opening in the middle of the fade-out.
        if (dFade == 1.f) resetCreditsTime();
        // Both values are needed: at the opening fade is also 1, but its target is 0.
        if (fade == 1.f && dFade == 1.f) _exit = 1;
        if (_exit != 0) break;
    }
    return wynik;
}

void TMainMenu::_controlGUI() {
    if (!Gui) return;
    if (Gui->clickedItem(U"PLAYQUEST")) {
        goQuest();
        // The call above may have waited in a dialog for longer than eight seconds; without a new
        // deadline the credits would open right after it. The same holds for the other resets
        // here.
        resetCreditsTime();
    }
    if (Gui->clickedItem(U"SETTINGS")) {
        goSettings();
        resetCreditsTime();
    }
    if (Gui->clickedItem(U"CREDITS")) {
        goCredits();
        resetCreditsTime();
    }
    if (Gui->clickedItem(U"EXIT")) goExit();
    if (Gui->clickedItem(U"manager")) {
        goProfileManager();
        resetCreditsTime();
    }
}

void TMainMenu::_controlKEYBOARD() {
    if (plat::keyHit(plat::VK::Escape) > 0) goExit();
}

void TMainMenu::goQuest() {
    TProfile* p = profileManager ? profileManager->profile.get() : nullptr;
    if (p && p->canResumeQuest()) {
        wynik = U"RESUME-QUEST";
    } else {
        wynik = U"NEW-QUEST";
        // Mode 1 stands when there is no mode picker. The choice is stored only if a profile is
        // active, and a quest that can be resumed skips the picker.
        int m = 1;
        if (pickMode) {
            pickMode->ekran = this;
            m = pickMode->mainLoop();
        }
        if (p) p->mode = m;
    }
    goOut();
}

void TMainMenu::goSettings() {
    if (options) options->mainLoop(this);
}

void TMainMenu::goCredits() {
    if (!credits) return;
    credits->ekran = this;
    credits->mainLoop();
}

void TMainMenu::goProfileManager() {
    if (!profileManager) return;
    profileManager->ekran = this;
    profileManager->mainLoop();
}

void TMainMenu::goExit() {
    goOut();
    // Saves at once, while the fade-out is still to run.
    if (profileManager) profileManager->save();
    wynik = U"END";
}

void TMainMenu::goOut() {
    // Sets the pair that mainLoop waits on: fade has to travel from 0 to 1 before the loop ends.
    fade = 0;
    dFade = 1;
}

// --- per frame --------------------------------------------------------------------------------

void TMainMenu::update() {
    _updateSystem();
    _updateGui();
    // Uses the lPer of the frame before, since _updateAnims comes later in this list.
    _updateGuiAlpha();
    _updateAlpha();
    _updateEmitters();
    _updateParticles();
    _updateFade();
    _updateEnviroment();
    _updateAnims();
    _updateBack();
    // Comes last because it may run the whole credits loop inside this call; the rest of the
    // frame's update is then already done.
    _updateCreditsTime();
}

void TMainMenu::_updateFromOtherScreen() {
    // The credits deadline is left out, so the credits cannot open by themselves over a dialog.
    _updateEmitters();
    _updateParticles();
    _updateAnims();
}

void TMainMenu::_updateBack() {
    if (treeScreen) treeScreen->updateFromOther();
}

void TMainMenu::_updateCreditsTime() {
    if (!clockPassed(creditsTime)) return;
    goCredits();
    resetCreditsTime();
}

void TMainMenu::_updateGuiAlpha() {
    if (!Gui) return;
    const bool active = profileManager && profileManager->profile;
    // The share of the slide still to go: at lPer 0.5 a left-hand button stands at 157 - 150 = 7
    // and the manager button at 575 + 50 = 625.
    const float k = 1.f - lPer;
    Gui->_listaObiektow.forEach([&](const TGuiObjectRef& o) {
        // Upper case makes the comparisons below independent of how the layout file spells the
        // ids.
        const UString id = plat::upper(o->_id);
        const bool anim = o->_class == PLX_anim;
        // Without a player the items show but do not react.
        if (id != U"RATE") {
            if (active)
                o->setState(1, 1);
            else if (!anim)
                o->setState(1, 0);
        }
        // Value and target are set together, so no separate easing of the item's opacity competes
        // with the slide.
        o->_alpha = o->_dAlpha = lPer;
        if (anim) {
            if (id == U"PASEK") o->dim.y = 558 + 100 * k;
            if (id == U"TLO") {
                o->dim.x = 48 - 300 * k;
                o->_alpha = o->_dAlpha = 0.65f * lPer;
            }
            // Leaves only this item's callback; the walk through the list goes on.
            return;
        }
        if (o->_class != PLX_button) return;
        if (id == U"MANAGER")
            o->dim.y = 575 + 100 * k;  // up from below
        else if (id == U"RATE")
            o->dim.x = 710 + 300 * k;  // in from the right
        else
            o->dim.x = 157 - 300 * k;  // in from the left
        o->countDims();
    });
}

void TMainMenu::_updateAnims() {
    per = std::min(1.f, per + 0.01f * delta);
    // Equals the sine of 90 x per, fast at first and gentle at the end: per 1/3 already gives 0.5.
    // At a delta of 1 the whole slide takes about 100 frames.
    lPer = static_cast<float>(plat::sinD(90.0 + 90.0 * (1.0 - per)));
    const int r = plat::rand(150, 255);
    const int g = plat::rand(150, 255);
    if (clockPassed(partTime)) {
        // Counted from now and not from the missed deadline, so a slow frame yields one batch and
        // no burst to catch up.
        partTime = clockIn(30);
        if (draw_particles) {
            const auto colour = createRGB(r, g, 0);
            const int w = plat::imageWidth(logo);
            const int h = plat::imageHeight(logo);
            for (int k = 0; k < 6; ++k) {
                const int x = plat::rand(static_cast<int>(x2) - w / 2, static_cast<int>(x2) + w / 2);
                // The title is drawn by its centre, so y2 + h / 2 is its lower edge and stars
                // start 10 to 20 units above it. For a height of 100 and y2 = 60 that is 90 to
                // 100.
                const int y = static_cast<int>(y2 + static_cast<float>(h / 2) + static_cast<float>(plat::rand(-20, -10)));
                const float fall = static_cast<float>(plat::rnd(0.5, 1.0));
                createLightParticleDirected(2, x, y, 0, 0.f, fall, colour, 4, &starParticles);
            }
        }
    }
    // The title's stars live in their own list, which has to be advanced apart from the screen's
    // general one.
    _updateParticles(&starParticles);
}

// --- drawing ----------------------------------------------------------------------------------

void TMainMenu::draw() {
    _drawBack();
    // Drawn before the logo, so the title covers the stars where they overlap; the screen's own
    // particles come after the items.
    _drawParticles(&starParticles);
    _drawLogo();
    _drawGui();
    _drawParticles();
    _drawFade();
    _drawMouse();
}

void TMainMenu::_drawBack() {
    plat::whiteState();
    if (treeScreen) treeScreen->drawFromOther();
    _drawSnow();
}

void TMainMenu::_drawLogo() {
    plat::whiteState();
    if (logo) plat::drawImage(logo, x2, y2);
}
