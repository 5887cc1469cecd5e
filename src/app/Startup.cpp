// Start-up order, init and shutdown.
#include "app/Startup.h"

#include "app/Control.h"
#include "app/LoadingSteps.h"
#include "app/ScreenHelpers.h"
#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TFlyText.h"
#include "screen/TGlobalSnd.h"
#include "screen/TLoadingScreen.h"
#include "framework/TMouse.h"
#include "screen/TOptions.h"
#include "framework/TParticle.h"
#include "screen/TProfileManager.h"
#include "framework/TSnow.h"
#include "framework/TZBuffer.h"
#include "frontend/TCredits.h"
#include "frontend/TDeleteProfile.h"
#include "frontend/TEnterText.h"
#include "frontend/TLauncher.h"
#include "frontend/TMainMenu.h"
#include "frontend/TPickMode.h"
#include "frontend/TPopUp.h"
#include "gui/GuiUtil.h"
#include "gui/TGui.h"
#include "gui/TTheme.h"
#include "match3/TFlyingTile.h"
#include "match3/TInGameMenu.h"
#include "match3/TLoseScreen.h"
#include "match3/TMainGame.h"
#include "match3/TWinScreen.h"
#include "match3/TLevelManager.h"
#include "match3/TTileData.h"
#include "match3/TTutorialHint.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Rng.h"
#include "platform/System.h"
#include "tree/TElementChoinki.h"
#include "tree/TTreeScreen.h"

namespace {
bool g_started = false;
}

void createGlobals() {
    // 1. Module state and class-level globals.
    resetLetterbox();
    Control::_Where = U"";
    Control::GAME_TYPE = U"QUEST";
    TProfileManager::path.clear();
    TProfileManager::mainFile.clear();
    // 2. The resource folder.
    bDir = GetBundleResourceURL(U"", U"");
    // Resources the layout and theme readers name relative to the working folder are found
    // inside the bundle.
    if (!bDir.empty()) plat::changeDir(bDir);
    // 3. Themes, frame timer, the reload key.
    PLX_ThemesList.clear();
    deltaTime = TDeltaTime::Create(60);
    WENO_RELOAD = 1;
    // 4. Screens and managers, in their fixed order.
    mainGame = std::make_unique<TMainGame>();
    treeScreen = std::make_unique<TTreeScreen>();
    mainMenu = std::make_unique<TMainMenu>();
    loseScreen = std::make_unique<TLoseScreen>();
    winScreen = std::make_unique<TWinScreen>();
    inGameMenu = std::make_unique<TInGameMenu>();
    myPopUp = std::make_unique<TPopUp>();
    enterText = std::make_unique<TEnterText>();
    pickMode = std::make_unique<TPickMode>();
    deleteProfile = std::make_unique<TDeleteProfile>();
    levelManager = std::make_unique<TLevelManager>();
    profileManager = std::make_unique<TProfileManager>();
    // The dialogs over the main menu draw it and keep it animated; the profile button follows
    // the active player.
    mainMenuScreen = mainMenu.get();
    profileManager->refreshProfileButton = [] {
        if (mainMenu) mainMenu->_prepareProfileManagerButton();
    };
    globalSnd = std::make_unique<TGlobalSnd>();
    gui::clickSound = [] {
        if (globalSnd) globalSnd->click();
    };
    options = std::make_unique<TOptions>();
    loading = std::make_unique<TLoadingScreen>();
    loading->parts = loadingParts();
    zBuffer = std::make_unique<TZBuffer>();
    credits = std::make_unique<TCredits>();
    mouse = std::make_unique<TMouse>();
    // 5. The probe picture of the pixel-exact hit tests (no message when missing).
    pixel = plat::loadPicture(bDir + U"gfx/pixel.png");
    // 6. Game data registries, title, folder name, effect and flight lists.
    tilesData = std::make_unique<plat::ObjList<TTileData>>();
    tilesBacks = std::make_unique<plat::ObjList<TTileBack>>();
    listaBombek.clear();
    listaLampek.clear();
    listaLancuchow.clear();
    listaDekorow.clear();
    listaOzdobek.clear();
    installTreeProfileLinks();  // the saved tree is rebuilt as ornament objects
    // What the player carries on the tree screen goes back on the tree before it is saved.
    profileLinks.beforeTreeSave = [](TProfile& p) {
        if (treeScreen && profileManager && profileManager->profile.get() == &p) treeScreen->putBackCarried();
    };
    installLevelProfileLinks();  // the quest's sets and the levels in progress
    ramki = {};
    plat::setTitle(U"The Quillmere");
    myFolderName = U"Quillmere";
    installTutorialHooks();  // the empty hint list and the screens' tutorial hooks
    installTreeTutorialHooks();
    particlesList = std::make_unique<TParticleList>();
    emittersList = std::make_unique<TParticleList>();
    flyingTiles = std::make_unique<plat::ObjList<TFlyingTile>>();
    listaBonusow = std::make_unique<plat::ObjList<TTileData>>();
    flyTexts = std::make_unique<TFlyTextList>();
    snowFlakes = std::make_unique<TSnowList>();
    sople = {};
    // 7. The launcher marker.
    isLauncherAvailable = plat::fileType(GetBundleResourceURL(U"", U"") + U"data/launcher.txt");
    // 8. The desktop size, before any window exists.
    _START_DESCTOP_WIDTH = plat::desktopWidth();
    _START_DESCTOP_HEIGHT = plat::desktopHeight();
}

void systemSetup() {
    plat::seedRnd(static_cast<std::uint64_t>(plat::millisecs()));
    GetDataFolders();
    // Before the first save: what a killed save left beside the players' files.
    plat::removeLeftoverTemporaries(myDocsFolder);
    TProfileManager::setPaths();
}

void initInterpreter() {}

void init() {
    systemSetup();
    InitLauncherAtStart(U"quillmere", launcherPackageAddress());
    options->loadOptions();
    options->openScreen();
    LauncherAppInitiation();
    loading->PART1();
    loading->PART2();
    loading->PART3();
    loading->PART4();
    loading->PART5();
    loading->PART6();
    loading->PART7();
}

void ende() { saveAndEnd(); }

void mainProgram() {
    if (g_started) return;  // a second entry does nothing
    g_started = true;
    createGlobals();
    init();
    plat::print(myDocsFolder);
    start();
    saveProfilesAndSettings();
    plat::endProgram(0);
}
