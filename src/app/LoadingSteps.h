// What the loading screen's seven steps load, in their fixed order.
#pragma once

#include <array>
#include <functional>

// The seven steps for TLoadingScreen::parts.
std::array<std::function<void()>, 7> loadingParts();
