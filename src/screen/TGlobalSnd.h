// The sound and music manager: effects named by id, each on up to six channels of its own, and
// looping music tracks that cross-fade; the table comes from "data/globalSnd.dat".
#pragma once

#include <array>
#include <memory>

#include "screen/TEkran.h"
#include "platform/Audio.h"
#include "platform/ObjList.h"
#include "platform/UString.h"

// One music track (looping).
class TMusicData {
public:
    UString id;
    UString url;  // relative to the resource folder
    plat::SoundRef snd;

    virtual ~TMusicData() = default;
};

// One sound effect with its six channel slots (0 = empty slot).
class TSoundData {
public:
    static constexpr int kSlots = 6;

    UString id;
    UString url;  // relative to the resource folder
    plat::SoundRef snd;
    std::array<plat::Channel, kSlots> chn{};

    virtual ~TSoundData() = default;
    // Starts the effect in the first free slot (empty or stopped); nothing when all six play.
    virtual void playMe();
    // Empties every slot whose channel has stopped.
    virtual void update();
};

// Derives from the screen base only for its per-frame update hook; it is never shown.
class TGlobalSnd : public TEkran {
public:
    std::unique_ptr<plat::ObjList<TMusicData>> musics;  // empty list at construction
    std::unique_ptr<plat::ObjList<TSoundData>> sounds;  // made by _setupSounds
    plat::Channel newMusicCHN = 0;                      // the current track, fading in
    plat::Channel oldMusicCHN = 0;                      // the previous track, fading out
    std::shared_ptr<TMusicData> oldMusicData;
    std::shared_ptr<TMusicData> newMusicData;
    float newPer = 0.f;    // fade factor of the new channel, 0..1
    float oldPer = 0.f;    // fade factor of the old channel, 0..1
    float musicVol = 0.f;  // the last value given to setMusicVol
    int noMusic = 0;       // not 0: no music is loaded or played

    TGlobalSnd();
    ~TGlobalSnd() override;

    void setup() override;   // loading step 4: the sound effects
    void update() override;  // per frame: cross-fade and freeing of finished effect channels

    virtual void loadMusicPart(int n);  // appends music track n (1..7) of the table
    virtual void _setupMusic();         // all "globalSnd::musics" tracks (nothing calls it)
    virtual void _setupSounds();        // every effect of the table, in table order

    virtual void click();       // "click"
    virtual void playPlates();  // "plates"
    virtual void playPut();     // "put" + 1..2
    virtual void overSound();   // "menu"
    virtual void playBonus();   // "bonus" + 1..3
    virtual void playChain();   // "lancuch" + 1..2
    virtual void playBegin();   // "begin" + 1..2
    virtual void bomb();        // "bomb" + 1..3
    // "cross-long" + 1..2, with "d" appended on half of the calls; the argument is not used.
    virtual void crossFire(int unused = 0);

    virtual void playMySound(const UString& id);
    virtual void playMySound(const std::shared_ptr<TSoundData>& sound);
    // Makes the track current with a cross-fade (a track already playing starts again).
    virtual void playMyMusic(const UString& id);
    virtual void playMyMusic(const std::shared_ptr<TMusicData>& music);
    virtual void stopMusic();

    virtual void setSoundVol(float v);  // does nothing: effects read the settings when they start
    virtual void setMusicVol(float v);  // 0..1; 0 stops the music, raising it restarts the last track

    // First record whose id equals `id` without regard to case, or null.
    virtual std::shared_ptr<TMusicData> getMusicData(const UString& id);
    virtual std::shared_ptr<TSoundData> getSoundData(const UString& id);
    // 1 when there is no current music channel or it has stopped playing.
    virtual int mustPlayNewMusic();
};

extern std::unique_ptr<TGlobalSnd> globalSnd;
