// Message boxes (modal in the SDL build, stderr-only in tests), standard output lines, program end.
#include "platform/System.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/Headless.h"
#include "platform/detail/Core.h"
#include "platform/detail/Internal.h"

namespace plat {

namespace {

// Records for headless::messageBoxes()/printedLines(); bounded so a long run cannot grow them
// without end.
constexpr std::size_t kMaxRecords = 100000;
std::vector<UString> g_boxes;
std::vector<UString> g_lines;

void record(std::vector<UString>& v, const UString& s) {
    if (v.size() < kMaxRecords) v.push_back(s);
}

bool dialogsOff() {
    std::string v = envVar("QM_NO_DIALOGS");
    return !v.empty() && v != "0";
}

}  // namespace

namespace detail {
void systemResetRecords() {
    g_boxes.clear();
    g_lines.clear();
}
}  // namespace detail

namespace headless {
const std::vector<UString>& messageBoxes() { return g_boxes; }
const std::vector<UString>& printedLines() { return g_lines; }
void clearRecords() { detail::systemResetRecords(); }
}  // namespace headless

void notify(const UString& text) {
    record(g_boxes, text);
    const std::string t = toUtf8(text);
    std::fprintf(stderr, "%s\n", t.c_str());
    std::fflush(stderr);
    if (detail::headless() || dialogsOff()) return;
    // Parented to the game's window when there is one, so it shows above a full-screen window.
    SDL_Window* parent = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "The Quillmere", t.c_str(), parent) != 0 && parent)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "The Quillmere", t.c_str(), nullptr);
}

void print(const UString& line) {
    record(g_lines, line);
    const std::string t = toUtf8(line);
    std::fwrite(t.data(), 1, t.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void endProgram(int code) { throw ProgramExit{code}; }

std::string envVar(const char* name) {
    if (!name) return {};
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace plat
