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
    detail::headless();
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

void ensureSdlVideo() {
    if (g_sdlVideo || headless()) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL video could not start: %s\n", SDL_GetError());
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
