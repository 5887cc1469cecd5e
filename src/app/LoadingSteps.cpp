// The loading steps: every screen's set-up, the data files, the pictures and one music track
// per step, in the order the screens rely on (the profiles load after the level sets, the
// sound effects before the options dialog that plays them).
#include "app/LoadingSteps.h"

#include "framework/Folders.h"
#include "framework/Poswiata.h"
#include "screen/TGlobalSnd.h"
#include "screen/TOptions.h"
#include "framework/TParticle.h"
#include "screen/TProfileManager.h"
#include "framework/TSnow.h"
#include "framework/TxtFile.h"
#include "frontend/TCredits.h"
#include "frontend/TDeleteProfile.h"
#include "frontend/TEnterText.h"
#include "frontend/TMainMenu.h"
#include "frontend/TPickMode.h"
#include "frontend/TPopUp.h"
#include "gui/TTheme.h"
#include "match3/TInGameMenu.h"
#include "match3/TLevelManager.h"
#include "match3/TLoseScreen.h"
#include "match3/TMainGame.h"
#include "match3/TTileData.h"
#include "match3/TTutorialHint.h"
#include "match3/TWinScreen.h"
#include "tree/TSanta.h"
#include "tree/TTreeScreen.h"

namespace {

void loadMusic(int n) {
    if (globalSnd) globalSnd->loadMusicPart(n);
}

template <class Screen>
void setUp(const std::unique_ptr<Screen>& s) {
    if (s) s->setup();
}

void part1() {
    windowTheme = loadGuiTheme(U"temat1", bDir + U"gfx/gui/window/temat1.txt", nullptr);
    TTheme::_theme = windowTheme;
    setUp(mainGame);
    setUp(treeScreen);
    loadSizes();
    loadTiles();
    loadTilesBacks();
    loadBackGrounds();
    loadRamka();
    setUp(pickMode);
    setupTutorial();
    loadMusic(1);
    setUp(deleteProfile);
    Teksty::setup();
}

void part2() {
    setUp(mainMenu);
    setUp(loseScreen);
    setUp(winScreen);
    setUp(inGameMenu);
    setUp(myPopUp);
    loadMusic(2);
    setUp(enterText);
    loadSanta();
}

void part3() {
    setUp(levelManager);
    setUp(profileManager);
    loadMusic(3);
}

void part4() {
    setUp(globalSnd);
    setUp(options);
    TParticle::setup();
    loadBonusy();
    loadSnowFlakes();
    loadMusic(4);
}

void part5() {
    TParticle::setup();  // once more: replaces the pictures of step 4
    if (profileManager) profileManager->loadProfiles();
    Poswiata::setup();
    loadMusic(5);
    setUp(credits);
    setupSople();
}

}  // namespace

std::array<std::function<void()>, 7> loadingParts() {
    return {part1, part2, part3, part4, part5, [] { loadMusic(6); }, [] { loadMusic(7); }};
}
