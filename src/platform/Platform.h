// Start and end of the platform layer, and the choice of backend.
#pragma once

namespace plat {

// Chooses the backend once: the headless recording backend when QM_HEADLESS=1 is set or
// headless::enable() was called before, else SDL2 + OpenGL. Safe to call more than once.
void init();
// Closes the window and the audio device (pictures and sounds stay valid objects).
void shutdown();
bool isHeadless();
// A program's main: init(), the program, shutdown(); the exit code a ProgramExit carries, else 0.
int runProgram(void (*program)());

}  // namespace plat
