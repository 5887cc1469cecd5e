// Test controls of the headless backend: recorded draw calls with their full drawing state,
// scripted input per system poll, a fake clock, scripted window modes, a null audio driver
// that tracks channels, and the recorded message boxes and standard output.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/UString.h"

namespace plat::headless {

struct Options {
    int desktopW = 1280;
    int desktopH = 720;
    int fullScreenFailures = 0;  // the next n full-screen opens fail
    int windowFailures = 0;      // the next n window opens fail
    std::vector<int> flipSteps{17, 17, 16};  // the fake clock advances by these per flip, cycling
    std::int64_t startClock = 0;
    std::int64_t flipCap = 200000;  // more flips than this throw FrameCapExceeded
};

struct FrameCapExceeded : std::runtime_error {
    FrameCapExceeded() : std::runtime_error("headless flip cap exceeded") {}
};

// Turns the headless backend on (before plat::init) and resets every recorded state.
void enable(const Options& o = {});
bool enabled();

// --- drawing -------------------------------------------------------------------------------
struct DrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1.f;
    float sx = 1.f, sy = 1.f;
    float rotation = 0.f;
    int blend = 3;
    float originX = 0.f, originY = 0.f;
    int vpX = 0, vpY = 0, vpW = 0, vpH = 0;
    float virtualW = 0.f, virtualH = 0.f;
    int clsR = 0, clsG = 0, clsB = 0;
    std::string font;  // font file and size, "" when none
};

struct DrawCmd {
    enum Kind { Image, Rect, Line, Text, Clear } kind = Image;
    std::string picture;  // path of the picture ("" for none)
    int frame = 0;
    float x = 0, y = 0, w = 0, h = 0;  // rect: w/h; line: w/h hold x2/y2
    float handleX = 0, handleY = 0;
    UString text;
    DrawState state;
};

const std::vector<DrawCmd>& currentFrame();  // commands since the last flip
const std::vector<DrawCmd>& lastFrame();     // commands of the last flipped frame
std::int64_t flips();
// Called after every flip with the frame just flipped (screenshots, checks).
void setFlipHook(std::function<void(std::int64_t flipIndex)> hook);

// --- window --------------------------------------------------------------------------------
struct WindowOpen {
    int w, h, depth, hz;
    bool ok;
};
const std::vector<WindowOpen>& windowOpens();
void setDesktop(int w, int h);  // the usable area follows it
// The part of the desktop a window may take (panels left out); until set, the whole desktop.
void setUsableArea(int w, int h);
void failNextFullScreen(int n);
void failNextWindow(int n);

// --- clock ---------------------------------------------------------------------------------
void setClock(std::int64_t ms);
void advanceClock(std::int64_t ms);

// --- input script --------------------------------------------------------------------------
// Runs fn inside the system poll with this index (0 = the first plat::pollSystem call from
// now on counting from enable(); polls are counted from 0).
void atPoll(std::int64_t pollIndex, std::function<void()> fn);
// Runs fn inside the next system poll.
void nextPoll(std::function<void()> fn);
std::int64_t polls();
// Input events (take effect immediately; call them from atPoll scripts or directly).
void keyPress(int vk);    // down + hit
void keyRelease(int vk);
void typeText(const UString& text);
void mouseMoveVirtual(float vx, float vy);  // in virtual units of the whole window
void mousePress(int button);
void mouseRelease(int button);
void requestQuit();
// The game ended on a quit request; the test goes on as if none had come.
void forgetQuit();

// --- audio (null driver) -------------------------------------------------------------------
struct ChannelInfo {
    int channel;
    std::string sound;  // path
    bool loop;
    float volume;
    bool playing;
    std::int64_t started;
};
std::vector<ChannelInfo> channels();
void finishChannel(int channel);  // a playing channel ends now

// --- system --------------------------------------------------------------------------------
const std::vector<UString>& messageBoxes();
const std::vector<UString>& printedLines();
void clearRecords();

}  // namespace plat::headless
