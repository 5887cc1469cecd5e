// OGG sounds on channels, mixed by our own mixer on the audio thread (or a null driver that
// still tracks channels when no device can be opened).
#pragma once

#include <memory>

#include "platform/UString.h"

namespace plat {

class Sound;
using SoundRef = std::shared_ptr<Sound>;
using Channel = int;  // 0 = no channel

// Effects (loop false) are decoded at load; music (loop true) stays compressed and is streamed
// per channel. Null when the file is missing or not an OGG Vorbis file.
SoundRef loadSound(const UString& path, bool loop);
// Always starts a new channel; a null sound gives a channel that is not playing.
Channel playSound(const SoundRef& s);
void setChannelVolume(Channel c, float volume);  // 0..1
void stopChannel(Channel c);
bool channelPlaying(Channel c);
// Length of a sound in milliseconds (0 for null).
int soundLengthMs(const SoundRef& s);

}  // namespace plat
