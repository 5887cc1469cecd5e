// The loading screen: its seven loading steps, the progress dots and the fades.
#include "framework/TLoadingScreen.h"

#include <algorithm>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/Poswiata.h"
#include "framework/TDeltaTime.h"
#include "framework/TGlobalSnd.h"
#include "framework/TOptions.h"
#include "framework/TParticle.h"
#include "framework/TProfileManager.h"
#include "framework/TSnow.h"
#include "framework/TxtFile.h"
#include "gui/TTheme.h"
#include "match3/TInGameMenu.h"
#include "match3/TLevelManager.h"
#include "match3/TLoseScreen.h"
#include "match3/TMainGame.h"
#include "match3/TTileData.h"
#include "match3/TTutorialHint.h"
#include "match3/TWinScreen.h"
#include "platform/Draw.h"
#include "tree/TSanta.h"
#include "tree/TTreeScreen.h"
#include "platform/Input.h"

// Loads the game's resources in seven steps, PART1 to PART7, and shows how far it has got. Each
// step runs its loaders and then calls progress, which raises p and redraws, so the picture
// changes only between steps and during the fades. PART1 begins with the fade in and PART7 ends
// with the fade out, so the steps belong in numeric order, once each. The global screens and
// managers must exist before their step, because a null one is passed over and its setup never
// runs.
std::unique_ptr<TLoadingScreen> loading;

namespace {

void loadMusic(int n) {
    if (globalSnd) globalSnd->loadMusicPart(n);
}

// One frame of a fade: timer, delta and poll, then the screen under a black overlay.
void timerStep() {
    // The fades scale their steps by the global delta; without a deltaTime object it keeps its
    // previous value.
    if (deltaTime) {
        deltaTime->Update();
        delta = deltaTime->CurrDelta();
    }
    plat::pollSystem();
}

}  // namespace

TLoadingScreen::TLoadingScreen() {
    back = loadImage2(bDir + U"gfx/gui/loading/back.jpg");
    dot[0] = loadImage2(bDir + U"gfx/gui/loading/false.png");
    dot[1] = loadImage2(bDir + U"gfx/gui/loading/true.png");
    loadTxt = loadImage2(bDir + U"gfx/gui/loading/loading.png");
    // Centred handles make the coordinates in _drawProgress the middle of each dot, not its
    // corner.
    for (auto& d : dot)
        if (d) plat::midHandle(d);
}

TLoadingScreen::~TLoadingScreen() = default;

void TLoadingScreen::draw() {
    draw2();
    plat::flip(true);
}

// Kept apart from draw because the fades must lay their black rectangle over the picture before
// the flip.
void TLoadingScreen::draw2() {
    _drawBack();
    _drawProgress();
}

void TLoadingScreen::_drawBack() {
    AspectCls();
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    if (back) plat::drawImage(back, 0, 0);
}

void TLoadingScreen::_drawProgress() {
    plat::setBlend(plat::Blend::Alpha);
    const int w = plat::imageWidth(dot[0]);
    const int step = w + 25;
    // Centres the row on x = 400. With a picture 35 wide, step is 60 and first is 30 - 210 = -180,
    // so seven dots stand at 220, 280 and so on up to 580.
    const int first = step / 2 - (step * maxProgress) / 2;
    for (int i = 1; i <= maxProgress; ++i) {
        const int x = first + step * (i - 1) + 400;
        const bool done = i <= p;
        // The same picture is drawn twice: a black copy 2 pixels right and down as a shadow, then
        // the white one over it. Pending dots differ only in their lower alpha.
        plat::setColor(0, 0, 0);
        plat::setAlpha(done ? 0.5f : 0.1f);
        if (dot[1]) plat::drawImage(dot[1], static_cast<float>(x + 2), 507);
        plat::setColor(255, 255, 255);
        plat::setAlpha(done ? 1.f : 0.2f);
        if (dot[1]) plat::drawImage(dot[1], static_cast<float>(x), 505);
    }
}

void TLoadingScreen::fadeMeUp() {
    // Absorbs the long first reading of the timer, so the first fade frame measures only itself.
    for (int k = 0; k < 151; ++k) timerStep();
    plat::setBlend(plat::Blend::Alpha);
    float a = 1.f;
    do {
        AspectCls();
        timerStep();
        // a is the opacity of the black cover. At a delta of 1 it drops by 0.05 a frame, so the
        // fade lasts about 20 frames; at 2, about 10.
        a -= 0.05f * delta;
        draw2();
        // Set after draw2, which changes alpha and colour for its own drawing.
        plat::setAlpha(a);
        plat::setColor(0, 0, 0);
        plat::drawRect(0, 0, 800, 600);
        plat::setColor(255, 255, 255);
        plat::setAlpha(1.f);
        plat::flip(true);
    } while (a >= 0.f);
}

void TLoadingScreen::fadeMeDown() {
    plat::setBlend(plat::Blend::Alpha);
    float a = 0.f;
    do {
        AspectCls();
        timerStep();
        a += 0.05f * delta;
        draw2();
        plat::setAlpha(a);
        plat::setColor(0, 0, 0);
        plat::drawRect(0, 0, 800, 600);
        plat::setColor(255, 255, 255);
        plat::setAlpha(1.f);
        plat::flip(true);
    } while (a <= 1.f);
}

void TLoadingScreen::progress() {
    plat::pollSystem();
    // The cap keeps p within the row of dots even if progress is called more often than there are
    // steps.
    p = std::min(p + 1, maxProgress);
    draw();
}

void TLoadingScreen::PART1() {
    fadeMeUp();
    windowTheme = loadGuiTheme(U"temat1", bDir + U"gfx/gui/window/temat1.txt", nullptr);
    // Made current before the setups below, so one that reads TTheme::_theme already finds it.
    TTheme::_theme = windowTheme;
    if (mainGame) mainGame->setup();
    if (treeScreen) treeScreen->setup();
    loadSizes();
    loadTiles();
    loadTilesBacks();
    loadBackGrounds();
    loadRamka();
    // TODO(lead): pickMode->setup() once it exists.
    setupTutorial();
    loadMusic(1);
    // TODO(lead): deleteProfile->setup() once it exists.
    Teksty::setup();
    progress();
}

void TLoadingScreen::PART2() {
    // TODO(lead): mainMenu->setup() once it exists.
    if (loseScreen) loseScreen->setup();
    if (winScreen) winScreen->setup();
    if (inGameMenu) inGameMenu->setup();
    // TODO(lead): myPopUp->setup() once it exists.
    loadMusic(2);
    // TODO(lead): enterText->setup() once it exists.
    loadSanta();
    progress();
}

void TLoadingScreen::PART3() {
    if (levelManager) levelManager->setup();
    if (profileManager) profileManager->setup();
    loadMusic(3);
    progress();
}

void TLoadingScreen::PART4() {
    if (globalSnd) globalSnd->setup();
    if (options) options->setup();
    TParticle::setup();
    loadBonusy();
    loadSnowFlakes();
    loadMusic(4);
    progress();
}

void TLoadingScreen::PART5() {
    TParticle::setup();  // once more: replaces the pictures of step 4
    // Depends on the step order: the manager's own setup ran in PART3.
    if (profileManager) profileManager->loadProfiles();
    Poswiata::setup();
    loadMusic(5);
    // TODO(lead): credits->setup() once it exists.
    setupSople();
    progress();
}

void TLoadingScreen::PART6() {
    loadMusic(6);
    progress();
}

void TLoadingScreen::PART7() {
    loadMusic(7);
    // Comes before the fade so that the last dot is lit while the screen darkens.
    progress();
    fadeMeDown();
}
