// The sound and music manager.
#include "screen/TGlobalSnd.h"

#include <algorithm>

#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "screen/TOptions.h"
#include "platform/Rng.h"

// Plays effects and cross-fading music, both looked up by id in lists filled from one table. An
// effect's record starts it on a channel slot of its own, at the volume set at that moment. Music
// uses two channels, one fading in and one fading out, and update moves both levels each frame, so
// it has to run for a new track to become audible. setup must come before the first effect and
// loadMusicPart or _setupMusic before the first track; an id that is not found plays nothing.
std::unique_ptr<TGlobalSnd> globalSnd;

namespace {

const UString kTable = U"data/globalSnd.dat";

// The settings' volumes; without a settings object (tests, early start-up) the defaults (5).
int soundVolume() { return options ? options->soundVol : 5; }
float soundVolumeFloat() { return options ? options->soundVolFloat() : 0.5f; }
float musicVolumeFloat() { return options ? options->musicVolFloat() : 0.5f; }

UString num(int n) { return plat::intToText(n); }

// Track numbers start at 1: n = 3 reads "globalSnd::music3::id" and "globalSnd::music3::url". The
// record is returned even when its sound did not load.
std::shared_ptr<TMusicData> readTrack(TKVTFile& table, int n) {
    auto m = std::make_shared<TMusicData>();
    const UString key = U"globalSnd::music" + num(n);
    m->id = table.getString(key + U"::id");
    m->url = table.getString(key + U"::url");
    m->snd = plat::loadSound(bDir + m->url, true);
    return m;
}

}  // namespace

// --- TSoundData ------------------------------------------------------------------------------

void TSoundData::playMe() {
    // A record whose file could not be loaded stays silent and takes no slot.
    if (!snd) return;
    // slot is a reference, so the new channel is kept in the record. Asking channelPlaying here as
    // well lets a slot be reused as soon as its sound ends, before update has emptied it.
    for (auto& slot : chn) {
        if (slot != 0 && plat::channelPlaying(slot)) continue;
        slot = plat::playSound(snd);
        plat::setChannelVolume(slot, soundVolumeFloat());
        return;
    }
}

void TSoundData::update() {
    for (auto& slot : chn)
        if (slot != 0 && !plat::channelPlaying(slot)) slot = 0;
}

// --- TGlobalSnd ------------------------------------------------------------------------------

TGlobalSnd::TGlobalSnd() : musics(std::make_unique<plat::ObjList<TMusicData>>()) {}
TGlobalSnd::~TGlobalSnd() = default;

void TGlobalSnd::setup() { _setupSounds(); }

void TGlobalSnd::_setupSounds() {
    sounds = std::make_unique<plat::ObjList<TSoundData>>();
    TKVTFile table = loadKVTFile(bDir + kTable);
    const int count = kvtCount(table.getFloat(U"globalSnd::sounds"));
    for (int k = 1; k <= count; ++k) {
        auto s = std::make_shared<TSoundData>();
        const UString key = U"globalSnd::sound" + num(k);
        s->url = table.getString(key + U"::url");
        s->id = table.getString(key + U"::id");
        s->snd = plat::loadSound(bDir + s->url, false);
        sounds->addLast(std::move(s));
    }
}

void TGlobalSnd::loadMusicPart(int n) {
    if (noMusic) return;
    TKVTFile table = loadKVTFile(bDir + kTable);
    if (!musics) musics = std::make_unique<plat::ObjList<TMusicData>>();
    musics->addLast(readTrack(table, n));
}

void TGlobalSnd::_setupMusic() {
    if (noMusic) return;
    TKVTFile table = loadKVTFile(bDir + kTable);
    // Built apart and swapped in at the end, so it replaces tracks added by loadMusicPart instead
    // of doubling them.
    auto list = std::make_unique<plat::ObjList<TMusicData>>();
    const int count = kvtCount(table.getFloat(U"globalSnd::musics"));
    for (int n = 1; n <= count; ++n) list->addLast(readTrack(table, n));
    musics = std::move(list);
}

namespace {
// One of the numbered takes of an effect ("put1", "put2", ...), drawn at random.
UString anyTake(const UString& name, int takes) { return name + num(plat::rand(1, takes)); }
}  // namespace

void TGlobalSnd::click() { playMySound(U"click"); }
void TGlobalSnd::playPlates() { playMySound(U"plates"); }
void TGlobalSnd::playPut() { playMySound(anyTake(U"put", 2)); }
void TGlobalSnd::overSound() { playMySound(U"menu"); }
void TGlobalSnd::playBonus() { playMySound(anyTake(U"bonus", 3)); }
void TGlobalSnd::playChain() { playMySound(anyTake(U"lancuch", 2)); }
void TGlobalSnd::playBegin() { playMySound(anyTake(U"begin", 2)); }
void TGlobalSnd::bomb() { playMySound(anyTake(U"bomb", 3)); }
void TGlobalSnd::crossFire(int) {
    const int r = plat::rand(0, 1);  // drawn first: the "d" variant
    const int k = plat::rand(1, 2);
    UString id = U"cross-long" + num(k);
    // With r = 0 and k = 2 the id is "cross-long2d".
    if (r == 0) id += U"d";
    playMySound(id);
}

void TGlobalSnd::playMySound(const UString& id) {
    // At volume 0 the look-up is skipped too; the other overload tests again because it can be
    // called directly.
    if (soundVolume() == 0) return;
    playMySound(getSoundData(id));
}

void TGlobalSnd::playMySound(const std::shared_ptr<TSoundData>& sound) {
    if (!sound || soundVolume() == 0) return;
    sound->playMe();
}

void TGlobalSnd::playMyMusic(const UString& id) {
    if (noMusic) return;
    playMyMusic(getMusicData(id));
}

void TGlobalSnd::playMyMusic(const std::shared_ptr<TMusicData>& music) {
    if (noMusic || !music) return;
    const float vol = musicVolumeFloat();
    // With no current track sounding there is nothing to fade out: the new one starts silent and
    // update raises it. An older track still fading keeps its own channel and level.
    if (mustPlayNewMusic()) {
        newMusicCHN = plat::playSound(music->snd);
        newMusicData = music;
        newPer = 0.f;
        plat::setChannelVolume(newMusicCHN, vol * newPer);
        return;
    }
    // A track still fading out from an earlier change would otherwise be forgotten while it
    // loops on for ever.
    if (oldMusicCHN != 0 && oldMusicCHN != newMusicCHN && plat::channelPlaying(oldMusicCHN))
        plat::stopChannel(oldMusicCHN);
    // The current track moves to the old pair before its channel is overwritten below; otherwise
    // nothing could fade or stop it.
    oldMusicData = newMusicData;
    oldMusicCHN = newMusicCHN;
    plat::setChannelVolume(oldMusicCHN, vol * oldPer);
    newPer = 0.f;
    oldPer = 1.f;
    newMusicCHN = plat::playSound(music->snd);
    plat::setChannelVolume(newMusicCHN, 0.f);
    newMusicData = music;
}

// The channel numbers stay set, but mustPlayNewMusic also asks whether the channel plays, so the
// next track starts without a cross-fade.
void TGlobalSnd::stopMusic() {
    if (oldMusicCHN != 0 && plat::channelPlaying(oldMusicCHN)) plat::stopChannel(oldMusicCHN);
    if (newMusicCHN != 0 && plat::channelPlaying(newMusicCHN)) plat::stopChannel(newMusicCHN);
}

void TGlobalSnd::setSoundVol(float) {}

void TGlobalSnd::setMusicVol(float v) {
    if (noMusic) return;
    // musicVol still holds the previous value here, which is why it is assigned last. Going from 0
    // to 0.5 restarts the track; from 0.3 to 0.5 only the levels change. Before any track was
    // chosen newMusicData is null and playMyMusic returns.
    if (v > 0 && musicVol == 0) {
        playMyMusic(newMusicData);  // music was off: restart the last track
    } else {
        if (oldMusicCHN != 0) plat::setChannelVolume(oldMusicCHN, oldPer * v);
        if (newMusicCHN != 0) plat::setChannelVolume(newMusicCHN, newPer * v);
    }
    if (v == 0) {
        if (oldMusicCHN != 0 && plat::channelPlaying(oldMusicCHN)) plat::stopChannel(oldMusicCHN);
        if (newMusicCHN != 0 && plat::channelPlaying(newMusicCHN)) {
            plat::stopChannel(newMusicCHN);
            // Only the channel is cleared; newMusicData stays so that raising the volume can
            // restart the same track.
            newMusicCHN = 0;
        }
    }
    musicVol = v;
}

namespace {
// The first entry of a catalogue whose id matches without regard to case, or none.
template <class T>
std::shared_ptr<T> firstWithId(const std::unique_ptr<plat::ObjList<T>>& list, const UString& id) {
    // forEach visits the whole list, so the !found test is what keeps the first match. A list not
    // yet made gives null.
    std::shared_ptr<T> found;
    if (list)
        list->forEach([&](const std::shared_ptr<T>& e) {
            if (!found && plat::equalsNoCase(e->id, id)) found = e;
        });
    return found;
}
}  // namespace

std::shared_ptr<TMusicData> TGlobalSnd::getMusicData(const UString& id) { return firstWithId(musics, id); }

std::shared_ptr<TSoundData> TGlobalSnd::getSoundData(const UString& id) { return firstWithId(sounds, id); }

int TGlobalSnd::mustPlayNewMusic() {
    return (newMusicCHN == 0 || !plat::channelPlaying(newMusicCHN)) ? 1 : 0;
}

void TGlobalSnd::update() {
    // At delta 1 a full fade takes about 20 frames. The levels are multiplied by the settings'
    // volume: 0.5 with newPer 0.4 gives 0.2.
    const float step = 0.05f * delta;
    newPer = std::min(1.f, newPer + step);
    oldPer = std::max(0.f, oldPer - step);
    const float vol = musicVolumeFloat();
    if (oldMusicCHN != 0 && plat::channelPlaying(oldMusicCHN)) {
        // max stops at exactly 0, so the equality holds. The track loops, so without this stop it
        // would run on unheard.
        if (oldPer == 0.f) {
            plat::stopChannel(oldMusicCHN);
            oldMusicCHN = 0;
            oldMusicData = nullptr;
        } else {
            plat::setChannelVolume(oldMusicCHN, vol * oldPer);
        }
    }
    if (newMusicCHN != 0 && plat::channelPlaying(newMusicCHN))
        plat::setChannelVolume(newMusicCHN, vol * newPer);
    if (sounds) sounds->forEach([](const std::shared_ptr<TSoundData>& s) { s->update(); });
}
