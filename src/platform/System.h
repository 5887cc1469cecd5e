// Message boxes, standard output and ending the program.
#pragma once

#include <string>

#include "platform/UString.h"

namespace plat {

// The modal notification of the platform ("not serious"); the program goes on afterwards.
// With QM_NO_DIALOGS set, or on the headless backend, it only writes the text to standard
// error and never blocks.
void notify(const UString& text);
// One line on standard output (also recorded by the headless backend).
void print(const UString& line);

// Thrown by endProgram; main() catches it, so nested screen loops unwind cleanly and tests can
// watch the program end.
struct ProgramExit {
    int code = 0;
};
[[noreturn]] void endProgram(int code = 0);

// Value of an environment variable, "" when unset.
std::string envVar(const char* name);

}  // namespace plat
