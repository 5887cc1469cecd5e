// The game's entry point: runs the main program and leaves through its save-and-end sequence.
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/System.h"

int main() {
    int code = 0;
    try {
        plat::init();
        mainProgram();
    } catch (const plat::ProgramExit& e) {
        code = e.code;
    }
    plat::shutdown();
    return code;
}
