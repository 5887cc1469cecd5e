// Sounds and channels: loading effects and music, the null driver's timing, and the mixer run
// by hand (volumes, stops, looping, one track playing twice at independent positions, and music
// read from a file that changes while it plays).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Audio.h"
#include "platform/AudioEncode.h"
#include "platform/Headless.h"
#include "platform/Input.h"
#include "platform/detail/Core.h"
#include "support/TestEnv.h"

using namespace plat;

namespace {

std::vector<float> tone(double seconds, int rate, double hz, float amp = 0.5f) {
    std::vector<float> v(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = amp * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return v;
}

float peak(const std::vector<float>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float m = 0;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

std::vector<float> mix(int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    detail::audioMix(out.data(), frames);
    return out;
}

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::size_t openDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new std::string(qmtest::makeTempDir("qm-audio-"));
        ASSERT_TRUE(encodeOggForTests(tone(0.5, 22050, 440), 22050, fromUtf8(*dir + "/click.ogg")));
        ASSERT_TRUE(encodeOggForTests(tone(1.0, 44100, 330), 44100, fromUtf8(*dir + "/music.ogg")));
        ASSERT_TRUE(encodeOggForTests(tone(0.1, 32000, 550), 32000, fromUtf8(*dir + "/short.ogg")));
        std::ofstream(*dir + "/bad.ogg") << "not an ogg file at all";
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*dir);
        delete dir;
    }
    void SetUp() override { headless::enable(); }
    void TearDown() override { headless::enable(); }
    static UString path(const char* name) { return fromUtf8(*dir + "/" + name); }
    static std::string* dir;
};
std::string* AudioTest::dir = nullptr;

}  // namespace

TEST_F(AudioTest, LoadingAndLengths) {
    SoundRef fx = loadSound(path("click.ogg"), false);
    ASSERT_TRUE(fx);
    EXPECT_NEAR(soundLengthMs(fx), 500, 2);
    SoundRef music = loadSound(path("MUSIC.OGG"), true);  // letter case falls back
    ASSERT_TRUE(music);
    EXPECT_NEAR(soundLengthMs(music), 1000, 2);
    EXPECT_FALSE(loadSound(path("missing.ogg"), false));
    EXPECT_FALSE(loadSound(path("bad.ogg"), false));
    EXPECT_FALSE(loadSound(path("bad.ogg"), true));
    EXPECT_FALSE(loadSound(path(""), true));  // a folder
    EXPECT_EQ(soundLengthMs(nullptr), 0);
}

TEST_F(AudioTest, NullDriverTimesEffectsByTheClock) {
    SoundRef fx = loadSound(path("click.ogg"), false);
    SoundRef music = loadSound(path("music.ogg"), true);
    headless::setClock(1000);
    Channel a = playSound(fx);
    Channel m = playSound(music);
    EXPECT_NE(a, m);
    EXPECT_TRUE(channelPlaying(a));
    headless::advanceClock(soundLengthMs(fx) - 1);
    EXPECT_TRUE(channelPlaying(a));
    headless::advanceClock(1);
    EXPECT_FALSE(channelPlaying(a));
    headless::advanceClock(60000);
    EXPECT_TRUE(channelPlaying(m));  // music loops until stopped
    setChannelVolume(m, 0.25f);
    auto info = headless::channels();
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[1].channel, m);
    EXPECT_TRUE(info[1].loop);
    EXPECT_FLOAT_EQ(info[1].volume, 0.25f);
    EXPECT_EQ(info[1].started, 1000);
    EXPECT_NE(info[1].sound.find("music.ogg"), std::string::npos);
    stopChannel(m);
    EXPECT_FALSE(channelPlaying(m));
    Channel b = playSound(fx);
    headless::finishChannel(b);
    EXPECT_FALSE(channelPlaying(b));
}

TEST_F(AudioTest, EveryPlayIsANewChannelAndNullSoundsAreSilent) {
    SoundRef fx = loadSound(path("click.ogg"), false);
    std::vector<Channel> chans;
    for (int i = 0; i < 7; ++i) chans.push_back(playSound(fx));
    std::sort(chans.begin(), chans.end());
    EXPECT_EQ(std::unique(chans.begin(), chans.end()), chans.end());
    for (Channel c : chans) EXPECT_TRUE(channelPlaying(c));  // the game's manager drops the 7th
    Channel n = playSound(nullptr);
    EXPECT_NE(n, 0);
    EXPECT_FALSE(channelPlaying(n));
    setChannelVolume(n, 1.f);  // harmless
    stopChannel(n);
    EXPECT_FALSE(channelPlaying(0));
    EXPECT_FALSE(channelPlaying(-5));
}

TEST_F(AudioTest, MixerPlaysEffectsWithVolumeAndFreesThemWhenDone) {
    SoundRef fx = loadSound(path("click.ogg"), false);
    detail::audioManualMixer();
    Channel c = playSound(fx);
    EXPECT_TRUE(channelPlaying(c));
    auto full = mix(4096);
    EXPECT_NEAR(peak(full), 0.5f, 0.08f);
    setChannelVolume(c, 0.5f);  // volume changes glide over the first 256 frames
    EXPECT_NEAR(peak(mix(4096), 2 * 256), 0.25f, 0.05f);
    setChannelVolume(c, 0.f);
    EXPECT_EQ(peak(mix(1024), 2 * 256), 0.f);
    setChannelVolume(c, 1.f);
    // 0.5 s at 44100 Hz is 22050 frames; 9216 were mixed.
    auto rest = mix(22050 - 9216 + 100);
    EXPECT_FALSE(channelPlaying(c));
    EXPECT_EQ(peak(rest, 2 * (22050 - 9216 + 10)), 0.f);
    EXPECT_EQ(detail::audioActiveVoices(), 0);
    pollSystem();  // frees it
    EXPECT_TRUE(headless::channels().empty());
    // Stopping a playing effect silences it at once.
    Channel d = playSound(fx);
    stopChannel(d);
    EXPECT_FALSE(channelPlaying(d));
    EXPECT_EQ(peak(mix(1024)), 0.f);
}

TEST_F(AudioTest, AVolumeSetRightAfterPlayingAppliesFromTheFirstSample) {
    SoundRef music = loadSound(path("music.ogg"), true);
    SoundRef fx = loadSound(path("click.ogg"), false);
    detail::audioManualMixer();
    Channel m = playSound(music);
    setChannelVolume(m, 0.f);  // a track fading in starts silent
    Channel e = playSound(fx);
    setChannelVolume(e, 0.2f);
    auto out = mix(2048);
    EXPECT_LE(peak(out), 0.2f * 0.5f + 0.03f);
    stopChannel(e);
    EXPECT_EQ(peak(mix(1024)), 0.f);
    EXPECT_TRUE(channelPlaying(m));
}

TEST_F(AudioTest, MixerClampsLoudSums) {
    SoundRef fx = loadSound(path("click.ogg"), false);
    detail::audioManualMixer();
    for (int i = 0; i < 6; ++i) playSound(fx);
    auto out = mix(2048);
    EXPECT_FLOAT_EQ(peak(out), 1.f);
}

TEST_F(AudioTest, MusicLoopsAndTwoChannelsKeepTheirOwnPositions) {
    SoundRef music = loadSound(path("music.ogg"), true);
    detail::audioManualMixer();
    // Reference: the track alone from its start.
    Channel ref = playSound(music);
    auto alone = mix(12288);
    stopChannel(ref);
    ASSERT_GT(peak(alone), 0.3f);

    Channel first = playSound(music);
    auto a = mix(4096);
    EXPECT_EQ(a, std::vector<float>(alone.begin(), alone.begin() + 2 * 4096));
    Channel second = playSound(music);  // the same track again, as a restart cross-fade does
    setChannelVolume(first, 0.f);
    // Past the volume glide of the first 256 frames only the new channel sounds: from its start.
    auto b = mix(4096);
    EXPECT_EQ(std::vector<float>(b.begin() + 2 * 256, b.end()),
              std::vector<float>(alone.begin() + 2 * 256, alone.begin() + 2 * 4096));
    setChannelVolume(first, 1.f);
    setChannelVolume(second, 0.f);
    auto c = mix(4096);  // and the first one went on where it was
    EXPECT_EQ(std::vector<float>(c.begin() + 2 * 256, c.end()),
              std::vector<float>(alone.begin() + 2 * (8192 + 256), alone.begin() + 2 * 12288));
    stopChannel(first);
    stopChannel(second);

    // A 0.1 s track (at 32 kHz, resampled while streaming) loops for a whole second.
    SoundRef shortTrack = loadSound(path("short.ogg"), true);
    Channel s = playSound(shortTrack);
    auto loud = mix(44100);
    EXPECT_TRUE(channelPlaying(s));
    EXPECT_GT(peak(loud, 2 * 40000), 0.3f);
    EXPECT_GT(peak(loud, 2 * 22000, 2 * 23000), 0.3f);
}

TEST_F(AudioTest, DeviceThreadPlaysAndFinishesEffects) {
    SoundRef fx = loadSound(path("short.ogg"), false);
    SoundRef music = loadSound(path("music.ogg"), true);
    ASSERT_TRUE(fx && music);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a real card is not needed, SDL's thread is
    if (!detail::audioDeviceForTests()) GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
    Channel m = playSound(music);
    Channel a = playSound(fx);
    Channel b = playSound(fx);
    setChannelVolume(m, 0.3f);
    // The 0.1 s effects end on the audio thread; wait (bounded) for it to mark them.
    for (int i = 0; i < 500 && (channelPlaying(a) || channelPlaying(b)); ++i) {
        pollSystem();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(channelPlaying(a));
    EXPECT_FALSE(channelPlaying(b));
    pollSystem();  // frees them on this thread
    EXPECT_TRUE(channelPlaying(m));
    EXPECT_EQ(detail::audioActiveVoices(), 1);
    stopChannel(m);
    EXPECT_FALSE(channelPlaying(m));
    EXPECT_EQ(detail::audioActiveVoices(), 0);
}

TEST_F(AudioTest, DamagedFilesNeverCrashLoadingOrMixing) {
    std::ifstream in(*dir + "/music.ogg", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(good.size(), 2000u);
    std::vector<std::string> variants;
    for (std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{58}, std::size_t{200}, good.size() / 3, good.size() - 1})
        variants.push_back(good.substr(0, cut));
    std::uint32_t x = 12345;  // a fixed xorshift stream, so failures repeat
    for (int k = 0; k < 24; ++k) {
        std::string v = good;
        for (int f = 0; f < 1 + k % 6; ++f) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            v[x % v.size()] = static_cast<char>(x >> 8);
        }
        variants.push_back(v);
    }
    detail::audioManualMixer();
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const std::string file = *dir + "/damaged" + std::to_string(i) + ".ogg";
        std::ofstream(file, std::ios::binary) << variants[i];
        for (bool loop : {false, true}) {
            SoundRef s = loadSound(fromUtf8(file), loop);
            if (!s) continue;
            Channel c = playSound(s);
            auto out = mix(44100 / 4);
            for (float f : out) ASSERT_TRUE(f >= -1.f && f <= 1.f) << "variant " << i;
            stopChannel(c);
        }
    }
    pollSystem();
    EXPECT_EQ(detail::audioActiveVoices(), 0);
}

TEST_F(AudioTest, NullDriverHistoryStaysBoundedInLongRuns) {
    SoundRef fx = loadSound(path("click.ogg"), false);
    SoundRef music = loadSound(path("music.ogg"), true);
    Channel loopCh = playSound(music);
    Channel first = playSound(fx);
    for (int i = 0; i < 65534; ++i) playSound(fx);
    headless::advanceClock(10000);  // every effect has ended
    Channel last = playSound(fx);   // the full history makes room by dropping finished ones
    EXPECT_EQ(headless::channels().size(), 2u);
    EXPECT_TRUE(channelPlaying(loopCh));
    EXPECT_TRUE(channelPlaying(last));
    EXPECT_FALSE(channelPlaying(first));
}

TEST_F(AudioTest, MusicFilesOpenSafelyAndCloseWithTheirSound) {
    const std::string fifo = *dir + "/pipe.ogg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(*dir + "/empty.ogg");
    const std::size_t before = openDescriptors();
    EXPECT_FALSE(loadSound(fromUtf8(fifo), true));  // refused at once, never waiting for a writer
    EXPECT_FALSE(loadSound(path("empty.ogg"), true));
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(loadSound(path("bad.ogg"), true));
        SoundRef m = loadSound(path("music.ogg"), true);
        ASSERT_TRUE(m);
        playSound(m);
    }
    headless::enable();  // drops the channels, and with them the last references
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(AudioTest, MusicPlaysTheFileItOpenedEvenWhenItIsReplacedOrRemoved) {
    detail::audioManualMixer();
    SoundRef ref = loadSound(path("music.ogg"), true);
    Channel r = playSound(ref);
    const auto alone = mix(8192);
    stopChannel(r);

    const std::string track = *dir + "/replaced.ogg";
    std::filesystem::copy_file(*dir + "/music.ogg", track, std::filesystem::copy_options::overwrite_existing);
    SoundRef music = loadSound(fromUtf8(track), true);
    ASSERT_TRUE(music);
    EXPECT_EQ(soundLengthMs(music), soundLengthMs(ref));
    // An update writes a new file over the name: what was loaded plays on unchanged.
    std::ofstream(*dir + "/other.tmp") << "something else entirely";
    std::filesystem::rename(*dir + "/other.tmp", track);
    Channel a = playSound(music);
    EXPECT_EQ(mix(8192), alone);
    stopChannel(a);
    std::filesystem::remove(track);
    Channel b = playSound(music);
    EXPECT_EQ(mix(8192), alone);
    stopChannel(b);
}

TEST_F(AudioTest, MusicWhoseFileShrinksWhilePlayingEndsOrLoops) {
    const std::string good = fileBytes(*dir + "/music.ogg");
    ASSERT_GT(good.size(), 2000u);
    detail::audioManualMixer();
    for (std::size_t cut : {std::size_t{0}, std::size_t{100}, std::size_t{3000}, good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(cut);
        const std::string track = *dir + "/shrinking.ogg";
        std::ofstream(track, std::ios::binary | std::ios::trunc) << good;
        SoundRef music = loadSound(fromUtf8(track), true);
        ASSERT_TRUE(music);
        Channel early = playSound(music);
        mix(2048);
        std::filesystem::resize_file(track, cut);
        Channel late = playSound(music);  // its header may be gone: then it does not play
        // Three passes of the whole track: each voice loops what is left, or ends.
        auto out = mix(3 * 44100);
        for (float f : out) ASSERT_TRUE(f >= -1.f && f <= 1.f);
        if (cut < 200) {
            EXPECT_FALSE(channelPlaying(early));
            EXPECT_FALSE(channelPlaying(late));
        }
        stopChannel(early);
        stopChannel(late);
        // Growing back to the whole file, a new voice plays it from the start again.
        std::ofstream(track, std::ios::binary | std::ios::trunc) << good;
        Channel again = playSound(music);
        EXPECT_GT(peak(mix(8192)), 0.3f);
        stopChannel(again);
    }
    pollSystem();
    EXPECT_EQ(detail::audioActiveVoices(), 0);
}
