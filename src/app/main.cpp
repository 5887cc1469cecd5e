// The game's entry point: runs the start-up, the place loop and the shutdown.
#include "platform/Platform.h"
#include "platform/System.h"

int main() {
    try {
        plat::init();
        plat::shutdown();
    } catch (const plat::ProgramExit& e) {
        plat::shutdown();
        return e.code;
    }
    return 0;
}
