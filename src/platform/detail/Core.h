// Shared state of the core half of the platform layer (clock, input, records); not for game code.
#pragma once

#include <cstdint>

#include "platform/UString.h"

namespace plat::detail {

// Clock.cpp: the fake clock of the headless backend and the fixed-step clock.
void clockResetHeadless(std::int64_t start);
void clockSetFake(std::int64_t ms);
void clockAdvanceFake(std::int64_t ms);
void clockAdvanceFixed(std::int64_t ms);
std::int64_t clockRealMs();  // the real clock, whatever the backend

// Input.cpp: the input state that both backends feed.
void inputReset();
// alsoHeld: held keys (bit i for the i-th of Shift L/R, Ctrl L/R, Alt L/R, system L/R) the event
// reports as down besides those whose own key-down came.
void inputKeyDown(int vk, bool repeat, unsigned alsoHeld = 0);
void inputKeyUp(int vk);
void inputChar(char32_t c);
void inputMouseMovePixels(float px, float py);
void inputMouseMoveVirtual(float vx, float vy);
void inputMouseDown(int button);  // game numbering: 1 left, 2 right, 3 middle
void inputMouseUp(int button);
void inputQuit();
// Forgets a quit request (the window's, or a signal's): for tests that go on after the game ended.
void inputQuitForget();
void runHeadlessPollScripts();
// The SDL -> game numbering (exposed for tests): Windows virtual-key number of an SDL
// scancode (0 when the game has none), and game button (1 left, 2 right, 3 middle) of an SDL
// button (0 for others).
int vkFromSdlScancode(int scancode);
int gameButtonFromSdl(int sdlButton);
// SDL's event queue without a window, for tests of the event handling: start the events
// subsystem, push events, and run the event loop of pollSystem on them.
bool sdlEventsForTests();
void pushSdlKeyForTests(int scancode, bool down, bool repeat);
void pushSdlTextForTests(const char* utf8);
void pushSdlButtonForTests(int sdlButton, bool down, int x, int y);
void pushSdlQuitForTests();
void pumpSdlForTests();  // Headless.cpp: atPoll/nextPoll work for the current poll

// Audio.cpp: the mixer, for tests and benchmarks. audioManualMixer() drops every channel and
// switches to a driver without a device whose voices are mixed only by audioMix (interleaved
// stereo float frames at kAudioMixRate); headless::enable() returns to the null driver.
constexpr int kAudioMixRate = 44100;
void audioManualMixer();
void audioMix(float* out, int frames);
int audioActiveVoices();
// Opens the real device even on the headless backend (tests of the audio thread; CI uses
// SDL_AUDIODRIVER=dummy); false when none can be had. headless::enable() closes it again.
bool audioDeviceForTests();

// System.cpp: records kept for the headless backend.
void systemResetRecords();

}  // namespace plat::detail
