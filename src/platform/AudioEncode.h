// Writes a mono OGG Vorbis file from float samples (test fixtures and resource tools).
#pragma once

#include <vector>

#include "platform/UString.h"

namespace plat {

// Samples in -1..1 at the given rate; false when the encoder or the file write fails.
bool encodeOggForTests(const std::vector<float>& mono, int rate, const UString& path);
// A sine tone of ms milliseconds at half amplitude, mono 22050 Hz.
bool saveOggTone(const UString& path, int ms, int hz = 440);

}  // namespace plat
