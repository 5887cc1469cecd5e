// Small app-level helpers that reach across screens: the tutorial clocks of the game and tree
// screens, the place loop from the main menu, and the global debug overlay.
#pragma once

// Sets the game screen's and the tree screen's _startTime to now: the tutorial conditions count
// their time from there.
void resetTimers();

// Control._Where = "MAIN-MENU", then the place loop until "END".
void start();

// With the options' debugMode on: the game type and the active profile's quest level in white
// at the top left. No screen draws it.
void _drawGlobalDebugInfo();
