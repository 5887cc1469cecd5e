// The approach rule every fade, highlight and scale of the game follows.
#pragma once

// v moves toward t by step and lands exactly on t when it would pass it, so loops may test for
// the target with exact equality.
inline void approach(float& v, float t, float step) {
    if (v < t) {
        v += step;
        if (v > t) v = t;
    } else if (v > t) {
        v -= step;
        if (v < t) v = t;
    }
}
