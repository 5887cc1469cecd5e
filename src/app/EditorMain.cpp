// The level editor's entry point.
#include "app/EditorStartup.h"
#include "platform/Platform.h"

int main() { return plat::runProgram(editorProgram); }
