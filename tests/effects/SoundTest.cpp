// The sound and music manager on the null audio driver: effect slots, ids, random variants,
// cross-fades, the music volume switch and missing files.
#include <algorithm>
#include <fstream>
#include <set>

#include "EffectsFixture.h"
#include "screen/TGlobalSnd.h"
#include "screen/TOptions.h"
#include "platform/AudioEncode.h"

namespace {

// The fixture writes a small sound table and short tone files into the resource folder, then
// creates the manager without loading anything. Each test chooses when to load, so it can first
// remove the table or set noMusic. After that the tests drive the manager directly, call update
// once per simulated frame, and read the results from the headless driver's channel records.
class Sound : public fx::Effects {
protected:
    std::unique_ptr<TGlobalSnd> snd;

    void SetUp() override {
        fx::Effects::SetUp();
        const std::vector<std::pair<std::string, std::string>> effects = {
            {"click", "sfx/click.ogg"},       {"put1", "sfx/put1.ogg"},
            {"put2", "sfx/put2.ogg"},         {"cross-long1", "sfx/cl1.ogg"},
            {"cross-long1d", "sfx/cl1d.ogg"}, {"cross-long2", "sfx/cl2.ogg"},
            {"cross-long2d", "sfx/cl2d.ogg"}, {"ghost", "sfx/missing.ogg"},
        };
        std::filesystem::create_directories(res + "sfx");
        std::filesystem::create_directories(res + "data");
        std::ofstream t(res + "data/globalSnd.dat");
        // The counts stand before the entries and must match them. The effect count comes from the
        // list, but the 2 for music is fixed, so a third music block needs a new number here.
        t << "globalSnd\n{\n\tsounds = " << effects.size() << "\n\tmusics = 2\n";
        for (std::size_t k = 0; k < effects.size(); ++k) {
            // Entries are numbered from 1: k = 0 writes sound1, and the last of the eight writes
            // sound8.
            t << "\tsound" << k + 1 << "\n\t{\n\t\tid = \"" << effects[k].first << "\"\n\t\turl = \""
              << effects[k].second << "\"\n\t}\n";
            // The ghost entry stays in the table but gets no file, so a lookup can find a record
            // whose sound did not load.
            if (effects[k].first != "ghost") tone(effects[k].second, 1000);
        }
        t << "\tmusic1\n\t{\n\t\tid = \"main menu\"\n\t\turl = \"sfx/menu.ogg\"\n\t}\n";
        t << "\tmusic2\n\t{\n\t\tid = \"game1\"\n\t\turl = \"sfx/game1.ogg\"\n\t}\n";
        t << "}\n";
        // Closing flushes the table to disk, so it is complete when a test calls setup.
        t.close();
        tone("sfx/menu.ogg", 500);
        tone("sfx/game1.ogg", 500);
        snd = std::make_unique<TGlobalSnd>();
    }
    void TearDown() override {
        snd.reset();
        fx::Effects::TearDown();
    }
    // The assertion only leaves this helper. A tone that can't be written is recorded as a
    // failure, but SetUp goes on with its next line.
    void tone(const std::string& rel, int ms) {
        ASSERT_TRUE(plat::saveOggTone(plat::fromUtf8(res + rel), ms)) << rel;
    }
    // Both music parts are loaded so that "main menu" and "game1" are both available. A test that
    // changes what loading does must do so before this call.
    void loadAll() {
        snd->setup();
        snd->loadMusicPart(1);
        snd->loadMusicPart(2);
    }
    // Channels of one file that are playing now.
    static std::vector<plat::headless::ChannelInfo> playing(const std::string& file) {
        // The result is a copy taken at this moment; after an update or a clock step it has to be
        // asked for again.
        std::vector<plat::headless::ChannelInfo> out;
        for (const auto& c : plat::headless::channels())
            if (c.playing && fx::endsWith(c.sound, file)) out.push_back(c);
        return out;
    }
    // A channel that is not in the list gives a default record instead of a failure. Tests
    // therefore assert that an id is not 0 before they rely on what this returns.
    static plat::headless::ChannelInfo info(plat::Channel ch) {
        for (const auto& c : plat::headless::channels())
            if (c.channel == ch) return c;
        return {};
    }
    // Takes the last record in the driver's list, whether or not it still plays, or an empty
    // string when there is none. A play call that was dropped would leave the previous sound's
    // name here.
    static std::string lastPlayed() {
        const auto all = plat::headless::channels();
        return all.empty() ? std::string() : all.back().sound;
    }
};

TEST_F(Sound, SixChannelsPerEffectAndTheSeventhIsDropped) {
    loadAll();
    ASSERT_EQ(snd->sounds->count(), 8);
    for (int k = 0; k < 6; ++k) snd->click();
    ASSERT_EQ(playing("click.ogg").size(), 6u);
    // The whole channel list is counted, not just the playing ones, so a seventh channel would
    // show even if it were stopped at once.
    const auto before = plat::headless::channels().size();
    snd->click();  // all six still play
    EXPECT_EQ(plat::headless::channels().size(), before);
    for (const auto& c : playing("click.ogg")) {
        EXPECT_FALSE(c.loop);
        EXPECT_FLOAT_EQ(c.volume, 0.5f);  // the settings' default sound volume, 5 of 10
    }
    // A stopped channel frees its slot, at once or after the frame's update.
    auto rec = snd->getSoundData(U"click");
    // Slot 2 lies in the middle and is the only one to become free, so the next click has to find
    // exactly this index: six playing, less one, plus one is six again.
    plat::headless::finishChannel(rec->chn[2]);
    snd->update();
    EXPECT_EQ(rec->chn[2], 0);
    snd->click();
    EXPECT_EQ(playing("click.ogg").size(), 6u);
    EXPECT_NE(rec->chn[2], 0);
    // Another effect has slots of its own.
    snd->playMySound(U"put1");
    EXPECT_EQ(playing("put1.ogg").size(), 1u);
    // Once the sounds have ended every slot can be used again.
    advance(1000);
    // The tones were written 1000 ms long, so the clock step just made reaches their end, and this
    // update sets the slots back to 0.
    snd->update();
    for (auto c : rec->chn) EXPECT_EQ(c, 0);
}

TEST_F(Sound, IdsMatchWithoutRegardToCaseAndUnknownOrUnloadedAreSilent) {
    loadAll();
    EXPECT_EQ(snd->getSoundData(U"CLICK"), snd->getSoundData(U"click"));
    EXPECT_TRUE(snd->getSoundData(U"Cross-Long1D"));
    EXPECT_EQ(snd->getMusicData(U"MAIN MENU"), snd->getMusicData(U"main menu"));
    EXPECT_FALSE(snd->getSoundData(U"nothing"));
    snd->playMySound(U"CLICK");
    EXPECT_TRUE(fx::endsWith(lastPlayed(), "click.ogg"));
    // Counted after one effect has really started, so any of the five calls below that opened a
    // channel would raise the number.
    const auto n = plat::headless::channels().size();
    snd->playMySound(U"nothing");
    snd->playMySound(U"ghost");  // its file is missing: silent, no slot taken
    // The typed null pointer selects the overload that takes a record instead of a name.
    snd->playMySound(std::shared_ptr<TSoundData>());
    snd->playMyMusic(U"no such track");
    snd->playMyMusic(std::shared_ptr<TMusicData>());
    EXPECT_EQ(plat::headless::channels().size(), n);
    auto ghost = snd->getSoundData(U"ghost");
    // The record itself must exist, which separates a listed effect without a file from an id that
    // is not in the table.
    ASSERT_TRUE(ghost);
    EXPECT_FALSE(ghost->snd);
    for (auto c : ghost->chn) EXPECT_EQ(c, 0);
}

TEST_F(Sound, RandomVariantsDrawInTheirOrder) {
    loadAll();
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        plat::seedRnd(seed);
        snd->crossFire(7);
        const std::string got = lastPlayed();
        // Seeding again with the same value replays the generator, so the two draws below repeat
        // those made inside crossFire. An added, removed or swapped draw there would break the
        // match.
        plat::seedRnd(seed);
        const int r = plat::rand(0, 1);  // first the "d" choice, then the number
        const int k = plat::rand(1, 2);
        // For example, r = 0 and k = 2 give "sfx/cl2d.ogg", while r = 1 and k = 1 give
        // "sfx/cl1.ogg".
        const std::string want = "sfx/cl" + std::to_string(k) + (r == 0 ? "d" : "") + ".ogg";
        EXPECT_TRUE(fx::endsWith(got, want)) << seed << " " << got;
        seen.insert(want);
        // 2000 ms is longer than the 1000 ms tones. Without this step a variant drawn a seventh
        // time could find its six slots full, and lastPlayed would then report an older sound.
        advance(2000);  // let every channel end
        snd->update();
    }
    // Two numbers times two endings make four files; all of them must turn up within the 40 seeds,
    // or the comparison above would have left a variant untested.
    EXPECT_EQ(seen.size(), 4u);
    std::set<std::string> puts;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        plat::seedRnd(seed);
        snd->playPut();
        puts.insert(lastPlayed());
        plat::seedRnd(seed);
        // Seeding starts no channel, so lastPlayed still names the sound that playPut chose.
        EXPECT_TRUE(fx::endsWith(lastPlayed(), "put" + std::to_string(plat::rand(1, 2)) + ".ogg"));
        advance(2000);
        snd->update();
    }
    EXPECT_EQ(puts.size(), 2u);
}

TEST_F(Sound, MusicCrossFadesOverTwentyFrames) {
    loadAll();
    EXPECT_EQ(snd->mustPlayNewMusic(), 1);
    snd->playMyMusic(U"main menu");
    const plat::Channel first = snd->newMusicCHN;
    ASSERT_NE(first, 0);
    EXPECT_TRUE(info(first).loop);
    EXPECT_FLOAT_EQ(info(first).volume, 0.f);
    EXPECT_EQ(snd->mustPlayNewMusic(), 0);
    // Each update moves the fade by 0.05, so ten of them bring the new track to half of its share.
    for (int k = 1; k <= 10; ++k) snd->update();
    EXPECT_NEAR(info(first).volume, 0.25f, 1e-5);  // music volume 0.5 x 0.5
    for (int k = 1; k <= 10; ++k) snd->update();
    EXPECT_FLOAT_EQ(info(first).volume, 0.5f);

    snd->playMyMusic(U"game1");
    const plat::Channel second = snd->newMusicCHN;
    EXPECT_EQ(snd->oldMusicCHN, first);
    EXPECT_EQ(snd->oldMusicData->id, U"main menu");
    EXPECT_FLOAT_EQ(info(second).volume, 0.f);
    int frames = 0;
    // The limit of 100 frames ends the loop if the old channel is never released, so the test
    // fails instead of hanging.
    while (snd->oldMusicCHN != 0 && frames < 100) {
        snd->update();
        ++frames;
        if (frames == 10) {
            // Halfway through, both tracks stand at 0.5 x 0.5 = 0.25, which together make the full
            // music volume of 0.5.
            EXPECT_NEAR(info(first).volume, 0.25f, 1e-5);
            EXPECT_NEAR(info(second).volume, 0.25f, 1e-5);
        }
    }
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);  // 1 - 20 x 0.05 in single precision may leave a last sliver
    EXPECT_FALSE(info(first).playing);
    EXPECT_FLOAT_EQ(info(second).volume, 0.5f);

    // The track already playing starts again from its beginning, cross-fading with itself.
    advance(50);
    // The id differs only in case, so it finds the running track. The updates don't move the
    // clock, so the 50 ms step just before is the whole difference between the two start times.
    snd->playMyMusic(U"GAME1");
    EXPECT_EQ(snd->oldMusicCHN, second);
    EXPECT_NE(snd->newMusicCHN, second);
    EXPECT_EQ(playing("game1.ogg").size(), 2u);
    EXPECT_EQ(info(snd->newMusicCHN).started, info(second).started + 50);
}

TEST_F(Sound, AChangeDuringACrossFadeStopsTheTrackStillFadingOut) {
    loadAll();
    snd->playMyMusic(U"main menu");
    const plat::Channel a = snd->newMusicCHN;
    // Twenty updates finish the first fade-in, so the next change begins with one track at full
    // volume.
    for (int k = 0; k < 20; ++k) snd->update();
    snd->playMyMusic(U"game1");
    // After five updates the first track has lost only about a quarter of its volume. The manager
    // keeps one old and one new channel, so the third track pushes the first one out while it can
    // still be heard.
    for (int k = 0; k < 5; ++k) snd->update();
    snd->playMyMusic(U"main menu");
    EXPECT_FALSE(info(a).playing);  // it would otherwise loop on, never faded out
    // A fade needs 20 or 21 updates, so 25 are enough for "game1" to end and leave one live
    // channel.
    for (int k = 0; k < 25; ++k) snd->update();
    int live = 0;
    for (const auto& c : plat::headless::channels()) live += c.playing ? 1 : 0;
    EXPECT_EQ(live, 1);
}

TEST_F(Sound, MusicVolumeZeroStopsAndRaisingRestartsTheLastTrack) {
    loadAll();
    snd->setMusicVol(0.5f);  // no track yet: nothing to restart
    EXPECT_TRUE(plat::headless::channels().empty());
    snd->playMyMusic(U"main menu");
    for (int k = 0; k < 20; ++k) snd->update();
    const plat::Channel ch = snd->newMusicCHN;
    snd->setMusicVol(0.3f);
    // The new volume reaches the running channel at once, without an update in between.
    EXPECT_FLOAT_EQ(info(ch).volume, 0.3f);

    // Zero stops the channel and clears its id, but the track is remembered, as the later raise
    // shows.
    snd->setMusicVol(0.f);
    EXPECT_FALSE(info(ch).playing);
    EXPECT_EQ(snd->newMusicCHN, 0);
    EXPECT_EQ(snd->mustPlayNewMusic(), 1);
    EXPECT_EQ(snd->musicVol, 0.f);

    // The clock moves so that the start time can tell a new start from a channel that merely
    // continued.
    advance(100);
    snd->setMusicVol(0.4f);
    const plat::Channel again = snd->newMusicCHN;
    ASSERT_NE(again, 0);
    EXPECT_NE(again, ch);
    const auto c = info(again);
    EXPECT_TRUE(fx::endsWith(c.sound, "menu.ogg"));
    EXPECT_TRUE(c.playing);
    EXPECT_EQ(c.started, kStart + 100);  // from its beginning
    EXPECT_FLOAT_EQ(c.volume, 0.f);      // and fading in
    // newPer is the new track's share of the fade, and it has to start again from 0.
    EXPECT_EQ(snd->newPer, 0.f);
    snd->update();
    EXPECT_GT(info(again).volume, 0.f);
}

TEST_F(Sound, StopMusicStopsBothChannels) {
    loadAll();
    snd->playMyMusic(U"main menu");
    for (int k = 0; k < 20; ++k) snd->update();
    snd->playMyMusic(U"game1");
    // One update leaves the cross-fade unfinished, so two channels are live when stopMusic is
    // called.
    snd->update();
    snd->stopMusic();
    for (const auto& c : plat::headless::channels()) EXPECT_FALSE(c.playing);
    EXPECT_EQ(snd->mustPlayNewMusic(), 1);
}

TEST_F(Sound, WithoutTheTableNothingLoadsAndEverythingIsSilent) {
    // SetUp has already written the table, so it is removed before setup can read it.
    std::filesystem::remove(res + "data/globalSnd.dat");
    snd->setup();
    snd->loadMusicPart(1);
    // The list must exist even when it is empty, since the next line calls count on it.
    ASSERT_TRUE(snd->sounds);
    EXPECT_EQ(snd->sounds->count(), 0);
    snd->click();
    snd->crossFire();
    snd->bomb();
    snd->playBonus();
    snd->playChain();
    snd->playBegin();
    snd->playPlates();
    snd->overSound();
    snd->playMyMusic(U"");  // the empty track record of a missing table entry
    snd->update();
    for (const auto& c : plat::headless::channels()) EXPECT_FALSE(c.playing);
}

TEST_F(Sound, VolumesComeFromTheSettings) {
    loadAll();
    options = std::make_unique<TOptions>();
    options->soundVol = 0;
    snd->click();  // sound volume 0: no effect starts at all
    EXPECT_TRUE(plat::headless::channels().empty());
    options->soundVol = 8;
    snd->click();
    ASSERT_EQ(playing("click.ogg").size(), 1u);
    // The id is kept because a second click joins the list later, and the check must still look at
    // the first one.
    const plat::Channel first = playing("click.ogg")[0].channel;
    EXPECT_FLOAT_EQ(info(first).volume, 0.8f);
    options->soundVol = 3;
    // The option and the manager's own volume are changed together, so the next click starts at
    // 0.3.
    snd->setSoundVol(0.3f);
    snd->update();
    EXPECT_FLOAT_EQ(info(first).volume, 0.8f);  // a playing effect keeps its volume
    snd->click();
    EXPECT_FLOAT_EQ(info(playing("click.ogg").back().channel).volume, 0.3f);

    // Music follows the music volume every frame.
    options->musicVol = 10;
    snd->playMyMusic(U"game1");
    // With the fade complete the share is 1, so the channel's volume equals the setting: 10 gives
    // 1.0, and 2 gives 0.2 after one more update.
    for (int k = 0; k < 20; ++k) snd->update();
    EXPECT_FLOAT_EQ(info(snd->newMusicCHN).volume, 1.f);
    options->musicVol = 2;
    snd->update();
    EXPECT_FLOAT_EQ(info(snd->newMusicCHN).volume, 0.2f);
    // The options object is global, so it is released here and doesn't carry its volumes into
    // another test.
    options.reset();
}

TEST_F(Sound, NoMusicLoadsAndPlaysNoTrack) {
    // The flag is set before loading, because it decides whether loadMusicPart adds any track.
    snd->noMusic = 1;
    loadAll();
    EXPECT_EQ(snd->musics->count(), 0);
    snd->playMyMusic(U"main menu");
    // With no track ever started there is nothing to bring back, so raising the volume opens no
    // channel.
    snd->setMusicVol(0.5f);
    EXPECT_TRUE(plat::headless::channels().empty());
    // The unused loader of all tracks.
    snd->noMusic = 0;
    snd->_setupMusic();
    EXPECT_EQ(snd->musics->count(), 2);
}

}  // namespace
