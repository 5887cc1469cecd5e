// The millisecond clock: steady 64-bit time since start plus a spread offset, or the fake/fixed clock.
#include "platform/Clock.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/detail/Core.h"
#include "platform/detail/Internal.h"

namespace plat {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The start point, made on first use so that other files' static initialisers may read the
// clock too; the global below takes it during static initialisation at the latest.
SteadyClock::time_point startPoint() {
    static const SteadyClock::time_point t = SteadyClock::now();
    return t;
}
[[maybe_unused]] const SteadyClock::time_point g_startAtInit = startPoint();

// (CLOCK_MONOTONIC ms at start) % 1,000,000: seeds taken from the clock in the first frames
// then differ between runs instead of clustering near 0.
std::int64_t startOffset() {
    static const std::int64_t off = [] {
        struct timespec ts;
        if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return std::int64_t{0};
        std::int64_t ms = static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
        return ms % 1000000;
    }();
    return off;
}
[[maybe_unused]] const std::int64_t g_offsetAtStart = startOffset();

// Read on the audio thread too (the null driver is main-thread only, but be safe).
std::atomic<std::int64_t> g_fake{0};
std::atomic<std::int64_t> g_fixed{0};

std::int64_t realMs() {
    auto d = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - startPoint());
    return d.count() + startOffset();
}

}  // namespace

namespace detail {
void clockResetHeadless(std::int64_t start) { g_fake.store(start); }
void clockSetFake(std::int64_t ms) { g_fake.store(ms); }
void clockAdvanceFake(std::int64_t ms) { g_fake.fetch_add(ms); }
void clockAdvanceFixed(std::int64_t ms) { g_fixed.fetch_add(ms); }
std::int64_t clockRealMs() { return realMs(); }
}  // namespace detail

std::int64_t millisecs64() {
    if (detail::headless()) return g_fake.load();
    if (detail::fixedClock()) return g_fixed.load();
    return realMs();
}

// Wraps like the 32-bit clock it stands for (only after about 24 days of running).
int millisecs() { return static_cast<int>(static_cast<std::uint32_t>(millisecs64())); }

void sleepMs(int ms) {
    if (ms <= 0 || detail::headless()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace plat
