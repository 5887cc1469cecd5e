// Start-up and shutdown: the objects that live for the whole run, created in a fixed order.
#pragma once

#include "framework/Pixel.h"  // pixel: the probe of every pixel-exact hit test
#include "frontend/TLauncher.h"  // isLauncherAvailable, set with the globals

// Steps 1-8 of the main program: module state, folders prefix, every global object in order.
void createGlobals();
// Seeds the generator, prepares the user folders and profile paths, loads the settings, opens
// the window and runs the loading steps.
void init();
// The whole program: globals, init, the place loop, and the save at the end.
void mainProgram();
// init's first three steps on their own: the generator's seed, the user folders (with the
// temporary files of saves cut short removed), the profile paths.
void systemSetup();
// Nothing to prepare: the game has no script interpreter.
void initInterpreter();
// The save-and-end sequence: profiles, settings, the mouse pointer, the end of the program.
[[noreturn]] void ende();
