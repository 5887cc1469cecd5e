// Start-up order, init and shutdown.
#include "app/Startup.h"

#include "app/Control.h"
#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "framework/TEkran.h"
#include "framework/TGlobalSnd.h"
#include "framework/TMouse.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Rng.h"
#include "platform/System.h"

plat::PictureRef pixel;
int isLauncherAvailable = 0;

namespace {
bool g_started = false;
}

void createGlobals() {
    resetLetterbox();
    Control::_Where = U"";
    Control::GAME_TYPE = U"QUEST";
    bDir = GetBundleResourceURL(U"", U"");
    deltaTime = TDeltaTime::Create(60);
    globalSnd = std::make_unique<TGlobalSnd>();
    mouse = std::make_unique<TMouse>();
    pixel = plat::loadPicture(bDir + U"gfx/pixel.png");
    plat::setTitle(U"The Quillmere");
    myFolderName = U"Quillmere";
    isLauncherAvailable = plat::fileType(GetBundleResourceURL(U"", U"") + U"data/launcher.txt");
    _START_DESCTOP_WIDTH = plat::desktopWidth();
    _START_DESCTOP_HEIGHT = plat::desktopHeight();
}

void init() {
    plat::seedRnd(static_cast<std::uint64_t>(plat::millisecs()));
    GetDataFolders();
    // Until the settings are built, open the default full-screen mode.
    plat::graphics(_START_DESCTOP_WIDTH, _START_DESCTOP_HEIGHT, 0, 60);
    SetAspectResolution(3, 800, 600);
}

void saveProfilesAndSettings() { plat::showPointer(); }

void mainProgram() {
    if (g_started) return;  // a second entry does nothing
    g_started = true;
    createGlobals();
    init();
    plat::print(myDocsFolder);
    Control::_Where = U"MAIN-MENU";
    Control::mainLoop();
    saveProfilesAndSettings();
    plat::endProgram(0);
}
