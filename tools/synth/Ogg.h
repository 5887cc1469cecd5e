// Writing OGG Vorbis files and reading them back for the level and loop checks.
#pragma once

#include <string>
#include <vector>

namespace synth {

// Interleaved float samples in -1..1; channels 1 or 2. False (with a message) on failure.
bool writeOgg(const std::string& path, const std::vector<float>& interleaved, int channels, int rate, float quality);

struct Decoded {
    int channels = 0, rate = 0;
    std::vector<float> samples;  // interleaved
};
bool readOgg(const std::string& path, Decoded& out);

}  // namespace synth
