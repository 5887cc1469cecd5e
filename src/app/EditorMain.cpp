// The level editor's entry point.
#include "app/EditorStartup.h"
#include "platform/Platform.h"
#include "platform/System.h"

// Runs the editor between platform init and shutdown; a caught ProgramExit supplies the exit code,
// otherwise 0.
int main() {
    int code = 0;
    try {
        plat::init();
        editorProgram();
    } catch (const plat::ProgramExit& e) {
        code = e.code;
    }
    plat::shutdown();
    return code;
}
