// Hooks between the modules of the platform layer (not for game code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/UString.h"

struct stat;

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

// Files.cpp: a game path opened read-only the way loadBytes opens it (resolved letter case,
// regular files only, an open that never waits, at most maxBytes). The descriptor, which the
// caller closes, or -1; `file` receives the resolved path and `st` the opened file's status.
int openRegularFile(const UString& path, std::size_t maxBytes, std::filesystem::path& file, struct stat& st);
// Files.cpp: the rest of an open file; nullopt on a read error or when it passes maxBytes.
std::optional<std::string> readToEnd(int fd, std::size_t maxBytes, std::size_t sizeHint = 0);

// Video (Draw.cpp and friends)
void videoShutdown();
void videoResetHeadless(const headless::Options& o);  // from headless::enable()
void onWindowEvent(const void* sdlEvent);             // from pollSystem, SDL_WINDOWEVENT

// Audio (core)
void audioShutdown();
void audioResetHeadless();
void audioPump();  // main thread: frees finished voices

}  // namespace plat::detail
