// OGG sounds on channels (being written: the channel bookkeeping comes first).
#include "platform/Audio.h"

#include "platform/Headless.h"
#include "platform/detail/Internal.h"

namespace plat {
class Sound {};
SoundRef loadSound(const UString&, bool) { return nullptr; }
Channel playSound(const SoundRef&) { return 0; }
void setChannelVolume(Channel, float) {}
void stopChannel(Channel) {}
bool channelPlaying(Channel) { return false; }
int soundLengthMs(const SoundRef&) { return 0; }
namespace detail {
void audioShutdown() {}
void audioResetHeadless() {}
void audioPump() {}
}  // namespace detail
namespace headless {
std::vector<ChannelInfo> channels() { return {}; }
void finishChannel(int) {}
}  // namespace headless
}  // namespace plat
