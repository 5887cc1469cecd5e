// The game's entry point: runs the main program and leaves through its save-and-end sequence.
#include "app/Startup.h"
#include "platform/Platform.h"

int main() { return plat::runProgram(mainProgram); }
