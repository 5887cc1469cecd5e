// Mixer cost: one second of 44.1 kHz stereo output with 16 voices (effects decoded in memory,
// or music streamed and decoded per voice), mixed in device-sized blocks.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioEncode.h"
#include "platform/detail/Core.h"

namespace {

// Frames per audioMix call; each holds a left and a right sample, so the buffer has 2 * 1024
// floats.
constexpr int kBlock = 1024;
constexpr int kVoices = 16;

struct Fixtures {
    std::string dir;
    plat::SoundRef effect, music;
    Fixtures() {
        char tmpl[] = "/tmp/qm-bench-audio-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        // 2.5 s is 110250 samples, longer than the second mixed per iteration, so no voice reaches
        // its end while being timed.
        std::vector<float> v(static_cast<std::size_t>(44100 * 2.5));
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = 0.4f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / 44100.0));
        plat::encodeOggForTests(v, 44100, plat::fromUtf8(dir + "/tone.ogg"));
        // One file serves both cases, so the two benchmarks differ only in how the sound is held:
        // decoded in memory here, streamed below.
        effect = plat::loadSound(plat::fromUtf8(dir + "/tone.ogg"), false);
        music = plat::loadSound(plat::fromUtf8(dir + "/tone.ogg"), true);
    }
    ~Fixtures() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Built on the first call, which comes before the timed loop, then shared by both benchmarks until
// the program exits.
Fixtures& fixtures() {
    static Fixtures f;
    return f;
}

void mixOneSecond(benchmark::State& state, const plat::SoundRef& sound) {
    if (!sound) {
        state.SkipWithError("fixture sound did not load");
        return;
    }
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        // Starting the voices stays out of the measured time; only the mixing counts.
        state.PauseTiming();
        plat::detail::audioManualMixer();
        for (int i = 0; i < kVoices; ++i) plat::setChannelVolume(plat::playSound(sound), 0.5f);
        state.ResumeTiming();
        // Whole blocks only: at 44100 frames this makes 44 calls, or 45056 frames, slightly over a
        // second.
        for (int done = 0; done < plat::detail::kAudioMixRate; done += kBlock) {
            plat::detail::audioMix(out.data(), kBlock);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["voices"] = kVoices;
    // Iterations per second, thus seconds of sound per second of work: 5 ms an iteration shows as
    // 200.
    state.counters["realtime_x"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MixEffects16(benchmark::State& state) { mixOneSecond(state, fixtures().effect); }
void BM_MixMusic16(benchmark::State& state) { mixOneSecond(state, fixtures().music); }

}  // namespace

BENCHMARK(BM_MixEffects16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixMusic16)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
