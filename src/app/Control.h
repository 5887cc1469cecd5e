// The place dispatcher: runs the place named by `Control::_Where` and takes the string it
// returns as the next place, until "END".
#pragma once

#include "platform/UString.h"

class TLevel;

class Control {
public:
    static UString _Where;
    static UString GAME_TYPE;

    static void mainLoop();
    static void start() { _Where = U"MAIN-MENU"; }

    // The quest bookkeeping steps; each returns the next place.
    static UString MAIN_MENU_RESTART();
    static UString RESTART_Level();
    static UString RESUME_Quest();
    static UString NEW_Quest();
    static UString QUEST_getNextLevel();
    static void QUEST_PrepareNextLevel();

    // One step of the loop for the place p (upper-cased); false when p names no step.
    static bool step(const UString& p, UString& next);
};

// Writes the level to a level file at path (replacing it); false when it cannot be written.
bool saveLevel(TLevel& level, const UString& path);
