// The headless backend's core controls: reset, fake clock, flip accounting and scripted polls.
#include "platform/Headless.h"

#include <map>
#include <vector>

#include "platform/System.h"
#include "platform/detail/Core.h"
#include "platform/detail/Internal.h"

namespace plat {

namespace {

struct HeadlessCore {
    bool enabled = false;
    headless::Options options;
    std::size_t stepIndex = 0;
    std::int64_t polls = 0;
    std::map<std::int64_t, std::vector<std::function<void()>>> atPoll;
    std::vector<std::function<void()>> nextPoll;
};

HeadlessCore g_hl;
std::int64_t g_coreFlips = 0;   // flips seen by afterFlip, in either backend
std::size_t g_fixedStep = 0;    // step index of the fixed clock (SDL build)
std::function<void(std::int64_t)> g_flipHook;

// QM_EXIT_AFTER_FLIPS=N: end the program after N flips (screenshot and smoke runs). Read once
// per run (headless::enable() reads it again).
std::int64_t g_exitAfter = -1;
std::int64_t exitAfterFlips() {
    if (g_exitAfter < 0) {
        g_exitAfter = 0;
        std::string v = envVar("QM_EXIT_AFTER_FLIPS");
        long long k = 0;
        for (char c : v) {
            if (c < '0' || c > '9' || k > 1000000000LL) {
                k = 0;
                break;
            }
            k = k * 10 + (c - '0');
        }
        g_exitAfter = k;
    }
    return g_exitAfter;
}

}  // namespace

namespace detail {

std::function<void(std::int64_t)>& flipHookSlot() { return g_flipHook; }

void afterFlip(std::int64_t flipIndex) {
    ++g_coreFlips;
    if (headless()) {
        const auto& steps = g_hl.options.flipSteps;
        if (!steps.empty()) clockAdvanceFake(steps[g_hl.stepIndex++ % steps.size()]);
    } else if (fixedClock()) {
        static constexpr int kSteps[3] = {17, 17, 16};
        clockAdvanceFixed(kSteps[g_fixedStep++ % 3]);
    }
    if (g_flipHook) {
        auto hook = g_flipHook;  // the hook may replace itself
        hook(flipIndex);
    }
    if (headless() && g_coreFlips > g_hl.options.flipCap) throw headless::FrameCapExceeded();
    const std::int64_t n = exitAfterFlips();
    if (n > 0 && g_coreFlips >= n) endProgram(0);
}

void runHeadlessPollScripts() {
    // Work queued for "the next poll" during this poll runs in the poll after it.
    std::vector<std::function<void()>> next;
    next.swap(g_hl.nextPoll);
    for (auto& fn : next)
        if (fn) fn();
    const std::int64_t index = g_hl.polls;
    for (auto it = g_hl.atPoll.find(index); it != g_hl.atPoll.end(); it = g_hl.atPoll.find(index)) {
        std::vector<std::function<void()>> fns = std::move(it->second);
        g_hl.atPoll.erase(it);
        for (auto& fn : fns)
            if (fn) fn();
    }
    ++g_hl.polls;
}

}  // namespace detail

namespace headless {

void enable(const Options& o) {
    g_hl.enabled = true;
    g_hl.options = o;
    g_hl.stepIndex = 0;
    g_hl.polls = 0;
    g_hl.atPoll.clear();
    g_hl.nextPoll.clear();
    g_coreFlips = 0;
    g_exitAfter = -1;
    g_flipHook = nullptr;
    detail::clockResetHeadless(o.startClock);
    detail::inputReset();
    detail::systemResetRecords();
    detail::videoResetHeadless(g_hl.options);
    detail::audioResetHeadless();
}

bool enabled() { return g_hl.enabled; }

void setClock(std::int64_t ms) { detail::clockSetFake(ms); }
void advanceClock(std::int64_t ms) { detail::clockAdvanceFake(ms); }

void atPoll(std::int64_t pollIndex, std::function<void()> fn) {
    // An index already passed runs in the next poll rather than never.
    if (pollIndex < g_hl.polls) pollIndex = g_hl.polls;
    g_hl.atPoll[pollIndex].push_back(std::move(fn));
}

void nextPoll(std::function<void()> fn) { g_hl.nextPoll.push_back(std::move(fn)); }

std::int64_t polls() { return g_hl.polls; }

void keyPress(int vk) { detail::inputKeyDown(vk, false); }
void keyRelease(int vk) { detail::inputKeyUp(vk); }
void typeText(const UString& text) {
    for (char32_t c : text) detail::inputChar(c);
}
void mouseMoveVirtual(float vx, float vy) { detail::inputMouseMoveVirtual(vx, vy); }
void mousePress(int button) { detail::inputMouseDown(button); }
void mouseRelease(int button) { detail::inputMouseUp(button); }
void requestQuit() { detail::inputQuit(); }
void forgetQuit() { detail::inputQuitForget(); }

}  // namespace headless

}  // namespace plat
