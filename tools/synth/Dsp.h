// Building blocks of the synthesiser: random numbers, envelopes, filters, instruments, reverb.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Small deterministic generator (splitmix64), so every build writes the same audio.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next();
    double uni();                 // [0, 1)
    double bip() { return uni() * 2.0 - 1.0; }  // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uni(); }

private:
    std::uint64_t s_;
};

double midiToHz(double midi);
inline int samplesOf(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }

// Sine partial with exponential decay, added into out from sample offset start.
// A short linear attack avoids a click at the onset.
void addPartial(std::vector<float>& out, int start, int length, double hz, double amp, double decaySec,
                double phase = 0.0, double attackSec = 0.002);

// Band-limited classic waves built from their harmonics, none above Nyquist (so nothing aliases).
// softness > 0 rolls the upper harmonics off further (exp(-softness * (n - 1))).
enum class Wave { Sine, Triangle, Saw, Square };
void addWave(std::vector<float>& out, int start, int length, Wave wave, double hz, double amp, double softness,
             double phase = 0.0);

// Linear fade of the first and last samples (keeps every effect free of clicks at its edges).
void fadeEdges(std::vector<float>& buf, double inSec, double outSec);

// Zavalishin's topology-preserving state-variable filter; stable at any cutoff.
class Svf {
public:
    void set(double hz, double q);
    // Returns the low-pass output; band-pass and high-pass are kept in bp/hp.
    double process(double x);
    double lp = 0, bp = 0, hp = 0;

private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// One-pole low-pass, for softening noise and damping.
class OnePole {
public:
    void set(double hz);
    double process(double x) { z_ += a_ * (x - z_); return z_; }

private:
    double a_ = 1, z_ = 0;
};

// Attack / decay / sustain / release in seconds; gate in seconds; the level at time t.
struct Adsr {
    double a = 0.005, d = 0.1, s = 0.7, r = 0.1;
    double at(double t, double gate) const;
    double length(double gate) const { return gate + r; }
};

// Instruments of the music: one note into a mono buffer (length chosen by the instrument).
enum class Instrument { MusicBox, Celesta, Glock, Bell, Pizz, Pad, Bass, Flute, Sleigh, Harp };
bool instrumentByName(const std::string& name, Instrument& out);
// freq in Hz, vel 0..1, gate = written length of the note in seconds.
std::vector<float> renderNote(Instrument inst, double freq, double vel, double gate, Rng& rng);

// Plucked string (Karplus-Strong with an all-pass tuner), decay time to -60 dB in seconds.
std::vector<float> pluck(double freq, double vel, double decaySec, double brightness, double lengthSec, Rng& rng);

// Stereo reverb: parallel damped combs into series all-passes, a different set per side.
class Reverb {
public:
    Reverb(double roomSize, double damping);
    // Reads the mono send and adds the wet signal into left and right.
    void process(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right, double wet);

private:
    struct Comb { std::vector<float> buf; std::size_t pos = 0; float store = 0; };
    struct AllPass { std::vector<float> buf; std::size_t pos = 0; };
    std::vector<Comb> combs_[2];
    std::vector<AllPass> allpasses_[2];
    float feedback_, damp_;
};

// Static soft limiter: transparent below the knee, smoothly bounded above it. Having no state,
// it keeps a loop's end and start continuous.
void softLimit(std::vector<float>& buf, double knee, double ceiling);

struct Levels { double peak = 0, rms = 0; };
Levels measure(const std::vector<float>& buf);

}  // namespace synth
