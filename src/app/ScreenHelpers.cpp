// Small app-level helpers that reach across screens.
#include "app/ScreenHelpers.h"

#include "app/Control.h"
#include "screen/TOptions.h"
#include "screen/TProfileManager.h"
#include "match3/TMainGame.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Font.h"
#include "tree/TTreeScreen.h"

// The timer reset and the debug overlay test the global objects they use for null, while start()
// returns only when the place loop has ended.
void resetTimers() {
    const int now = plat::millisecs();
    if (mainGame) mainGame->_startTime = now;
    if (treeScreen) treeScreen->_startTime = now;
}

void start() {
    Control::start();
    Control::mainLoop();
}

void _drawGlobalDebugInfo() {
    if (!options || options->debugMode == 0) return;
    plat::setColor(255, 255, 255);
    plat::drawText(U"GAME TYPE : " + Control::GAME_TYPE, 10.f, 30.f);
    // Without an active profile the overlay shows level 0 instead of reading through a null
    // pointer.
    const int level = (profileManager && profileManager->profile) ? profileManager->profile->nrLeveluQuest : 0;
    plat::drawText(U"LEVEL = " + plat::intToText(level), 10.f, 40.f);
}
