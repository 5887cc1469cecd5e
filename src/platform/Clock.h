// The millisecond clock: monotonic 64-bit inside, handed to the game as int milliseconds.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds on a monotonic clock; starts between 0 and 1,000,000 at process start (so seeds
// taken from it spread) and never goes backwards. The headless backend returns its fake clock.
int millisecs();
std::int64_t millisecs64();
// The int clock wraps after about 24.8 days: a deadline (a time plus a delay) and a difference
// of two times are taken modulo 2^32, which is right while the two lie within 24.8 days.
inline int clockAdd(int t, int ms) {
    return static_cast<int>(static_cast<std::uint32_t>(t) + static_cast<std::uint32_t>(ms));
}
inline int clockDiff(int later, int earlier) {
    return static_cast<int>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}
// Sleeps the calling thread (real backend only; headless advances nothing).
void sleepMs(int ms);

}  // namespace plat
