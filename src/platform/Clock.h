// The millisecond clock: monotonic 64-bit inside, handed to the game as int milliseconds.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds on a monotonic clock; starts between 0 and 1,000,000 at process start (so seeds
// taken from it spread) and never goes backwards. The headless backend returns its fake clock.
int millisecs();
std::int64_t millisecs64();
// Sleeps the calling thread (real backend only; headless advances nothing).
void sleepMs(int ms);

}  // namespace plat
