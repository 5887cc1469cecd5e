// Hooks between the modules of the platform layer (not for game code).
#pragma once

#include <cstdint>
#include <functional>

namespace plat::headless {
struct Options;
}

namespace plat::detail {

// Platform.cpp (core)
bool headless();        // the headless backend is active
void ensureSdlVideo();  // SDL video + events initialised once
bool ensureSdlAudio();  // SDL audio initialised once; false when no device can be had
bool fixedClock();      // QM_FIXED_CLOCK: the clock advances only by fixed steps per flip

// Clock.cpp / Headless.cpp (core): called by flip() after the frame is shown. Advances the fake
// or fixed clock, runs the flip hook, enforces the flip cap, handles QM_EXIT_AFTER_FLIPS.
void afterFlip(std::int64_t flipIndex);
// Headless.cpp (core): where headless::setFlipHook stores the hook that afterFlip runs.
std::function<void(std::int64_t)>& flipHookSlot();

// Input.cpp (core): work run at the end of every plat::pollSystem on the main thread, in the
// order registered (for example pending network replies). The id removes it again.
int addPollHook(std::function<void()> fn);
void removePollHook(int id);
// Input.cpp (core): a hang-up (closed terminal, logout) becomes the application's quit request,
// so it saves like SIGTERM and SIGINT (which SDL turns into one). A signal the user chose to
// ignore (nohup) stays ignored.
void installQuitSignals();

// Video (Draw.cpp and friends)
void videoShutdown();
void videoResetHeadless(const headless::Options& o);  // from headless::enable()
void onWindowEvent(const void* sdlEvent);             // from pollSystem, SDL_WINDOWEVENT

// Audio (core)
void audioShutdown();
void audioResetHeadless();
void audioPump();  // main thread: frees finished voices

}  // namespace plat::detail
