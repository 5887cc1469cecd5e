// Backend choice (SDL2 or headless), lazy SDL subsystem start-up and the environment switches.
#include "platform/Platform.h"

#include <SDL.h>

#include <cstdio>

#include "platform/Headless.h"
#include "platform/System.h"
#include "platform/detail/Internal.h"

namespace plat {

namespace {
bool g_initDone = false;
bool g_sdlVideo = false;
bool g_sdlAudioTried = false;
bool g_sdlAudio = false;
}  // namespace

void init() {
    if (g_initDone) return;
    g_initDone = true;
    if (detail::headless()) return;
    detail::installQuitSignals();
    // Without a display SDL falls back to drivers that show nothing: the game would run unseen
    // and never end. Say so and stop before anything is written.
    detail::ensureSdlVideo();
    if (!g_sdlVideo) {
        std::fprintf(stderr,
                     "The Quillmere needs a display to show its window (no X11 or Wayland display could be "
                     "opened; check DISPLAY or WAYLAND_DISPLAY).\n");
        std::fflush(stderr);
        g_initDone = false;
        endProgram(1);
    }
}

void shutdown() {
    detail::audioShutdown();
    detail::videoShutdown();
    if (g_sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (g_sdlVideo) {
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (g_sdlVideo || g_sdlAudio) SDL_Quit();
    g_sdlVideo = g_sdlAudio = g_sdlAudioTried = false;
    g_initDone = false;
}

int runProgram(void (*program)()) {
    int code = 0;
    try {
        init();
        program();
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    shutdown();
    return code;
}

bool isHeadless() { return detail::headless(); }

namespace detail {

bool headless() {
    // QM_HEADLESS=1 selects the headless backend even for code that runs before init().
    static bool envChecked = false;
    if (!envChecked) {
        envChecked = true;
        if (!headless::enabled() && envVar("QM_HEADLESS") == "1") headless::enable();
    }
    return headless::enabled();
}

namespace {
// Video drivers that open no window anyone can see.
bool showsNoWindow(const char* driver) {
    if (!driver) return true;
    for (const char* name : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(driver, name) == 0) return true;
    return false;
}
}  // namespace

void ensureSdlVideo() {
    if (g_sdlVideo || headless()) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL video could not start: %s\n", SDL_GetError());
        return;
    }
    if (showsNoWindow(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "SDL video could start only without a window (driver %s)\n",
                     SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return;
    }
    g_sdlVideo = true;
    SDL_StartTextInput();
}

bool ensureSdlAudio() {
    if (headless()) return false;
    if (!g_sdlAudioTried) {
        g_sdlAudioTried = true;
        g_sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!g_sdlAudio) std::fprintf(stderr, "SDL audio could not start: %s\n", SDL_GetError());
    }
    return g_sdlAudio;
}

bool fixedClock() {
    static const bool on = envVar("QM_FIXED_CLOCK") == "1";
    return on;
}

}  // namespace detail

}  // namespace plat
