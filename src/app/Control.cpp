// The place dispatcher.
#include "app/Control.h"

#include <climits>

#include "screen/TProfileManager.h"
#include "framework/TxtFile.h"
#include "frontend/TMainMenu.h"
#include "match3/TLevel.h"
#include "match3/TMainGame.h"
#include "platform/Input.h"
#include "platform/System.h"
#include "tree/TTreeScreen.h"

UString Control::_Where;
UString Control::GAME_TYPE = U"QUEST";

// --- the game screen and the quest bookkeeping -------------------------------------------------
namespace {
TProfile* activeProfile() { return profileManager ? profileManager->profile.get() : nullptr; }

// Hands the profile's quest level to the game screen; without one (no quest file, a refused
// level file) the player is told and stays in the main menu.
bool giveQuestLevel(TProfile& p) {
    if (!p.questLevel) {
        errorMsg(U"The quest level could not be loaded.");
        return false;
    }
    if (mainGame) mainGame->setLevel(p.questLevel);
    return true;
}

// The level counter steps back by one and advances again, so the level is read anew.
bool restartQuestLevel(TProfile& p) {
    if (p.nrLeveluQuest > INT_MIN) p.nrLeveluQuest -= 1;
    p.QUEST_nextLevel();
    if (profileManager) profileManager->save();
    if (!giveQuestLevel(p)) return false;
    if (mainGame) mainGame->setStartData();
    return true;
}

bool gameAndQuestStep(const UString& p, UString& next) {
    TProfile* prof = activeProfile();
    if (p == U"MAIN-MENU") {
        next = mainMenu ? mainMenu->mainLoop() : UString(U"END");
    } else if (p == U"TREE-SCREEN") {
        next = treeScreen ? treeScreen->mainLoop() : UString(U"MAIN-GAME");
    } else if (p == U"MAIN-GAME") {
        next = (mainGame && mainGame->level) ? mainGame->mainLoop() : UString(U"MAIN-MENU");
    } else if (p == U"MAIN-MENU-RESTART") {
        if (prof) restartQuestLevel(*prof);
        next = U"MAIN-MENU";
    } else if (p == U"RESTART-LEVEL") {
        if (plat::upper(Control::GAME_TYPE) != U"QUEST")
            next = U"";
        else
            next = (prof && restartQuestLevel(*prof)) ? U"MAIN-GAME" : U"MAIN-MENU";
    } else if (p == U"NEW-QUEST") {
        Control::GAME_TYPE = U"QUEST";
        if (!prof) {
            next = U"MAIN-MENU";
            return true;
        }
        prof->QUEST_startNew();
        if (profileManager) profileManager->save();
        // Every tutorial hint is shown again, each one of the list (ids may repeat). A hint list
        // that offers no way to clear them all is cleared id by id.
        if (profileLinks.clearHintFlags)
            profileLinks.clearHintFlags();
        else if (profileLinks.hintFlags && profileLinks.setHintFlag)
            for (const auto& [id, done] : profileLinks.hintFlags()) profileLinks.setHintFlag(id, 0);
        prof->QUEST_getLevelAndZestaw();
        next = giveQuestLevel(*prof) ? U"TREE-SCREEN" : U"MAIN-MENU";
    } else if (p == U"RESUME-QUEST") {
        Control::GAME_TYPE = U"QUEST";
        if (prof && !prof->questLevel) prof->QUEST_getLevelAndZestaw();
        if (!prof || !prof->questLevel) {
            if (prof) giveQuestLevel(*prof);
            next = U"MAIN-MENU";
        } else {
            if (!mainGame || mainGame->level != prof->questLevel) giveQuestLevel(*prof);
            next = U"TREE-SCREEN";
        }
    } else if (p == U"GET-NEXT-QUEST-LEVEL") {
        if (!prof) {
            next = U"MAIN-MENU";
            return true;
        }
        prof->QUEST_nextLevel();
        if (profileManager) profileManager->save();
        const bool ok = giveQuestLevel(*prof);
        if (ok && mainGame) mainGame->setStartData();
        next = ok ? U"TREE-SCREEN" : U"MAIN-MENU";
    } else {
        return false;
    }
    return true;
}
}  // namespace

bool Control::step(const UString& p, UString& next) { return gameAndQuestStep(p, next); }

void Control::mainLoop() {
    for (;;) {
        const UString p = plat::upper(_Where);
        if (p == U"END") return;
        UString next;
        if (step(p, next)) {
            _Where = next;
        } else {
            // No screen returns such a place; waiting on it would leave the player in a dead
            // loop, so the game goes back to the main menu.
            plat::print(U"Unknown place: " + _Where);
            _Where = U"MAIN-MENU";
        }
        plat::pollSystem();
    }
}

namespace {
UString stepOf(const UString& place) {
    UString next;
    gameAndQuestStep(place, next);
    return next;
}
}  // namespace

// The named steps do exactly what the loop does for their place.
UString Control::MAIN_MENU_RESTART() { return stepOf(U"MAIN-MENU-RESTART"); }
UString Control::RESTART_Level() { return stepOf(U"RESTART-LEVEL"); }
UString Control::RESUME_Quest() { return stepOf(U"RESUME-QUEST"); }
UString Control::NEW_Quest() { return stepOf(U"NEW-QUEST"); }
UString Control::QUEST_getNextLevel() { return stepOf(U"GET-NEXT-QUEST-LEVEL"); }
void Control::QUEST_PrepareNextLevel() { stepOf(U"GET-NEXT-QUEST-LEVEL"); }

bool saveLevel(TLevel& level, const UString& path) { return level.save(path); }
