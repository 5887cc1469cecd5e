// OGG sounds on channels: effects decoded at load, music streamed per channel from its file,
// mixed by our own mixer on SDL's audio thread; a null driver tracks channels when there is no
// device.
#include "platform/Audio.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/detail/Core.h"
#include "platform/detail/Internal.h"

namespace plat {

// One loaded sound. Effects hold stereo PCM at the mixing rate; music keeps its file open, and
// every voice playing it reads the file at its own position.
class Sound {
public:
    std::string path;
    bool loop = false;
    // Effects: interleaved stereo frames at kMixRate, in 16 bits (half the room of floats,
    // and finer than anything a listener can hear).
    std::vector<std::int16_t> pcm;
    int fd = -1;             // music: the file, opened read-only
    std::int64_t lengthMs = 0;

    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

constexpr int kMixRate = detail::kAudioMixRate;
constexpr int kChunkFrames = 1024;  // music decode chunk
constexpr float kFromSample = 1.f / 32767.f;

std::int16_t toSample(float f) {
    // A damaged stream's NaN becomes silence.
    if (!(f == f)) return 0;
    return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.f, 1.f) * 32767.f));
}
// Volume changes glide over this many frames (about 6 ms), so the per-frame steps of a
// cross-fade do not click.
constexpr int kRampFrames = 256;

// --- reading an OGG file from memory --------------------------------------------------------

struct MemSource {
    const std::string* data = nullptr;
    std::size_t pos = 0;
};

size_t memRead(void* ptr, size_t size, size_t nmemb, void* ds) {
    auto* m = static_cast<MemSource*>(ds);
    if (size == 0) return 0;
    std::size_t left = m->data->size() - m->pos;
    std::size_t n = std::min(nmemb, left / size);
    std::memcpy(ptr, m->data->data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}

int memSeek(void* ds, ogg_int64_t off, int whence) {
    auto* m = static_cast<MemSource*>(ds);
    ogg_int64_t base = whence == SEEK_SET ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                       : whence == SEEK_END ? static_cast<ogg_int64_t>(m->data->size())
                                            : -1;
    if (base < 0) return -1;
    ogg_int64_t p = base + off;
    if (p < 0 || p > static_cast<ogg_int64_t>(m->data->size())) return -1;
    m->pos = static_cast<std::size_t>(p);
    return 0;
}

int memClose(void*) { return 0; }
long memTell(void* ds) { return static_cast<long>(static_cast<MemSource*>(ds)->pos); }

const ov_callbacks kMemCallbacks = {memRead, memSeek, memClose, memTell};

// --- reading an OGG file from an open descriptor --------------------------------------------
// pread keeps every reader's position its own, so voices of one track share the descriptor.
// The file may change under us: a read that gives nothing or fails is the end of the data, and
// seeks are checked against the file's size now.

struct FileSource {
    int fd = -1;
    ogg_int64_t pos = 0;
};

size_t fileRead(void* ptr, size_t size, size_t nmemb, void* ds) {
    auto* f = static_cast<FileSource*>(ds);
    if (size == 0 || nmemb == 0) return 0;
    const std::size_t want = std::min(nmemb, std::numeric_limits<std::size_t>::max() / size) * size;
    auto* out = static_cast<char*>(ptr);
    std::size_t got = 0;
    while (got < want) {
        const ssize_t r = ::pread(f->fd, out + got, want - got, static_cast<off_t>(f->pos + static_cast<ogg_int64_t>(got)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    const std::size_t n = got / size;
    f->pos += static_cast<ogg_int64_t>(n * size);
    return n;
}

int fileSeek(void* ds, ogg_int64_t off, int whence) {
    auto* f = static_cast<FileSource*>(ds);
    struct stat st;
    if (::fstat(f->fd, &st) != 0) return -1;
    const ogg_int64_t size = st.st_size;
    const ogg_int64_t base = whence == SEEK_SET ? 0
                             : whence == SEEK_CUR ? f->pos
                             : whence == SEEK_END ? size
                                                  : -1;
    if (base < 0 || off < -base || off > size - base) return -1;
    f->pos = base + off;
    return 0;
}

int fileClose(void*) { return 0; }  // the descriptor belongs to the Sound
long fileTell(void* ds) { return static_cast<long>(static_cast<FileSource*>(ds)->pos); }

const ov_callbacks kFileCallbacks = {fileRead, fileSeek, fileClose, fileTell};

// An open decoder over a file held in memory (effects) or an open file (music).
struct Decoder {
    MemSource mem;
    FileSource file;
    OggVorbis_File vf{};
    bool open = false;
    int channels = 0;
    long rate = 0;

    bool openOn(const std::string& bytes) {
        mem.data = &bytes;
        mem.pos = 0;
        return start(&mem, kMemCallbacks);
    }
    bool openOnFile(int fd) {
        file.fd = fd;
        file.pos = 0;
        return start(&file, kFileCallbacks);
    }
    ~Decoder() {
        if (open) ov_clear(&vf);
    }

private:
    bool start(void* source, const ov_callbacks& callbacks) {
        if (ov_open_callbacks(source, &vf, nullptr, 0, callbacks) != 0) return false;
        open = true;
        vorbis_info* vi = ov_info(&vf, -1);
        // A damaged header can claim any rate; outside these bounds resampling would blow up.
        if (!vi || vi->channels < 1 || vi->rate < 1000 || vi->rate > 384000) return false;
        channels = vi->channels;
        rate = vi->rate;
        return true;
    }
};

// Linear resampling of interleaved stereo frames.
std::vector<float> resampleStereo(const std::vector<float>& in, long fromRate) {
    if (fromRate == kMixRate || in.empty()) return in;
    const std::size_t inFrames = in.size() / 2;
    const double step = static_cast<double>(fromRate) / kMixRate;
    const std::size_t outFrames = static_cast<std::size_t>(std::floor((inFrames - 1) / step)) + 1;
    std::vector<float> out(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double p = i * step;
        std::size_t k = static_cast<std::size_t>(p);
        float t = static_cast<float>(p - k);
        std::size_t k1 = std::min(k + 1, inFrames - 1);
        out[2 * i] = in[2 * k] + (in[2 * k1] - in[2 * k]) * t;
        out[2 * i + 1] = in[2 * k + 1] + (in[2 * k1 + 1] - in[2 * k + 1]) * t;
    }
    return out;
}

// --- voices (the mixer's channels) ----------------------------------------------------------

struct Voice {
    Channel id = 0;
    std::shared_ptr<const Sound> sound;
    float volume = 1.f;           // target, changed under the device lock
    // Audio thread only: the gain applied now, gliding toward `volume`.
    bool started = false;
    float gain = 1.f, rampTarget = 1.f, rampInc = 0.f;
    int rampLeft = 0;
    std::atomic<bool> playing{true};
    std::size_t pos = 0;          // effects: next frame
    // Music: its own decoder and a streaming linear resampler (prev/cur frames, fraction).
    std::unique_ptr<Decoder> dec;
    std::vector<float> chunk;     // decoded stereo frames at the file's rate
    std::size_t chunkPos = 0, chunkLen = 0;
    float prevL = 0, prevR = 0, curL = 0, curR = 0;
    double frac = 0, step = 1;
    bool ended = false;

    // Next source frame of the music; false at the end (never for a looping track that has
    // frames).
    bool nextFrame(float& l, float& r) {
        while (chunkPos >= chunkLen) {
            if (ended) return false;
            float** pcm = nullptr;
            int bs = 0;
            bool restarted = false;
            for (;;) {
                long n = ov_read_float(&dec->vf, &pcm, kChunkFrames, &bs);
                if (n > 0) {
                    // The channel count of the current link (chained files may change it).
                    vorbis_info* vi = ov_info(&dec->vf, -1);
                    const int ch = vi ? vi->channels : 1;
                    for (long i = 0; i < n; ++i) {
                        chunk[2 * i] = pcm[0][i];
                        chunk[2 * i + 1] = ch > 1 ? pcm[1][i] : pcm[0][i];
                    }
                    chunkPos = 0;
                    chunkLen = static_cast<std::size_t>(n);
                    break;
                }
                if (n == OV_HOLE) continue;  // a gap in the stream: keep reading
                // End of the stream (or a damaged one): loop from the start once; a stream that
                // gives nothing right after a restart has no frames, and the voice ends.
                if (!sound->loop || restarted || ov_pcm_seek(&dec->vf, 0) != 0) {
                    ended = true;
                    return false;
                }
                restarted = true;
            }
        }
        l = chunk[2 * chunkPos];
        r = chunk[2 * chunkPos + 1];
        ++chunkPos;
        return true;
    }
};

enum class Driver { None, Null, Device, Manual };

struct NullChannel {
    Channel id;
    std::shared_ptr<const Sound> sound;
    bool loop;
    float volume;
    bool playing;
    std::int64_t started;
};

struct AudioState {
    Driver driver = Driver::None;
    SDL_AudioDeviceID device = 0;
    Channel nextId = 1;
    std::vector<Voice*> pending;  // started since the last pump; main thread
    std::map<Channel, std::unique_ptr<Voice>> voices;  // main thread
    std::vector<Voice*> active;                        // the mixer's list (device lock)
    std::vector<NullChannel> nullChannels;             // in play order
};

// Never destroyed: the audio thread may still run while static objects are torn down.
AudioState& st() {
    static AudioState* s = new AudioState;
    return *s;
}

class DeviceLock {
public:
    DeviceLock() : dev_(st().driver == Driver::Device ? st().device : 0) {
        if (dev_) SDL_LockAudioDevice(dev_);
    }
    ~DeviceLock() {
        if (dev_) SDL_UnlockAudioDevice(dev_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID dev_;
};

// The mixer: runs on the audio thread (or in a test). Adds every active voice into out, clamps,
// and takes finished voices out of the active list; they are freed on the main thread.
void mixInto(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.f);
    auto& active = st().active;
    for (std::size_t vi = 0; vi < active.size();) {
        Voice* v = active[vi];
        const float target = v->volume;
        if (!v->started) {
            v->started = true;
            v->gain = v->rampTarget = target;
        } else if (target != v->rampTarget) {
            v->rampTarget = target;
            v->rampLeft = kRampFrames;
            v->rampInc = (target - v->gain) / kRampFrames;
        }
        auto nextGain = [v] {
            if (v->rampLeft > 0) {
                v->gain += v->rampInc;
                if (--v->rampLeft == 0) v->gain = v->rampTarget;
            }
            return v->gain;
        };
        bool done = false;
        if (!v->dec) {
            const std::vector<std::int16_t>& pcm = v->sound->pcm;
            const std::size_t total = pcm.size() / 2;
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(frames), total - v->pos);
            const std::int16_t* src = pcm.data() + 2 * v->pos;
            std::size_t i = 0;
            for (; i < n && v->rampLeft > 0; ++i) {
                const float g = nextGain() * kFromSample;
                out[2 * i] += static_cast<float>(src[2 * i]) * g;
                out[2 * i + 1] += static_cast<float>(src[2 * i + 1]) * g;
            }
            const float g = v->gain * kFromSample;
            for (std::size_t k = 2 * i; k < 2 * n; ++k) out[k] += static_cast<float>(src[k]) * g;
            v->pos += n;
            done = v->pos >= total;
        } else {
            for (int i = 0; i < frames; ++i) {
                const float t = static_cast<float>(v->frac);
                const float g = nextGain();
                out[2 * i] += (v->prevL + (v->curL - v->prevL) * t) * g;
                out[2 * i + 1] += (v->prevR + (v->curR - v->prevR) * t) * g;
                v->frac += v->step;
                while (v->frac >= 1.0) {
                    v->frac -= 1.0;
                    v->prevL = v->curL;
                    v->prevR = v->curR;
                    if (!v->nextFrame(v->curL, v->curR)) {
                        done = true;
                        break;
                    }
                }
                if (done) break;
            }
        }
        if (done) {
            active[vi] = active.back();
            active.pop_back();
            v->playing.store(false, std::memory_order_release);
        } else {
            ++vi;
        }
    }
    // Clamp; a damaged stream's NaN becomes silence instead of reaching the device.
    for (int i = 0; i < 2 * frames; ++i) {
        const float f = out[i];
        out[i] = f > 1.f ? 1.f : (f < -1.f ? -1.f : (f == f ? f : 0.f));
    }
}

void SDLCALL audioCallback(void*, Uint8* stream, int len) {
    mixInto(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

bool openDevice() {
    AudioState& s = st();
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the device's own format if it differs.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s.device == 0) return false;
    s.driver = Driver::Device;
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

// Picks the driver on first use: the device when SDL gives one, else the null driver.
Driver driver() {
    AudioState& s = st();
    if (s.driver != Driver::None) return s.driver;
    if (detail::headless()) return s.driver = Driver::Null;
    if (detail::ensureSdlAudio()) {
        if (openDevice()) return s.driver;
        std::fprintf(stderr, "No audio device (%s): sounds are silent\n", SDL_GetError());
    }
    return s.driver = Driver::Null;
}

Channel newId() {
    AudioState& s = st();
    for (;;) {
        Channel id = s.nextId;
        // Past the int range (billions of plays) ids start again; old null channels go, and
        // ids still held by live voices are skipped.
        if (s.nextId == std::numeric_limits<Channel>::max()) {
            s.nullChannels.clear();
            s.nextId = 1;
        } else {
            ++s.nextId;
        }
        if (!s.voices.count(id)) return id;
    }
}

// Channel ids only grow, so the list is sorted by id: a binary search keeps long headless runs
// (the sound manager asks about every slot every frame) fast.
NullChannel* findNull(Channel c) {
    auto& n = st().nullChannels;
    auto it = std::lower_bound(n.begin(), n.end(), c, [](const NullChannel& x, Channel id) { return x.id < id; });
    return it != n.end() && it->id == c ? &*it : nullptr;
}

void refreshNull(NullChannel& n) {
    if (n.playing && !n.loop && millisecs64() >= n.started + n.sound->lengthMs) n.playing = false;
}

// Voices started since the last pump join the mixer together, after the caller has had the
// chance to set their volume (a music channel starts at volume 0 and must not sound at 1 first).
void activatePending() {
    AudioState& s = st();
    if (s.pending.empty()) return;
    DeviceLock lock;
    s.active.insert(s.active.end(), s.pending.begin(), s.pending.end());
    s.pending.clear();
}

void freeVoice(Channel c) {
    AudioState& s = st();
    auto it = s.voices.find(c);
    if (it == s.voices.end()) return;
    Voice* v = it->second.get();
    std::erase(s.pending, v);
    {
        DeviceLock lock;
        auto a = std::find(s.active.begin(), s.active.end(), v);
        if (a != s.active.end()) {
            *a = s.active.back();
            s.active.pop_back();
        }
    }
    s.voices.erase(it);  // outside the lock: the mixer no longer sees it
}

void resetAll() {
    AudioState& s = st();
    if (s.device) {
        SDL_CloseAudioDevice(s.device);  // waits for a running callback
        s.device = 0;
    }
    s.active.clear();
    s.pending.clear();
    s.voices.clear();
    s.nullChannels.clear();
    s.driver = Driver::None;
}

std::shared_ptr<Sound> decodeEffect(std::string bytes, const std::string& path) {
    Decoder d;
    if (!d.openOn(bytes)) return nullptr;
    std::vector<float> pcm;
    ogg_int64_t total = ov_pcm_total(&d.vf, -1);
    // The header's length is only a hint: a damaged file may claim any size.
    constexpr ogg_int64_t kReserveCap = ogg_int64_t{48000} * 60 * 10;
    if (total > 0) pcm.reserve(static_cast<std::size_t>(std::min(total, kReserveCap)) * 2);
    float** ch = nullptr;
    int bs = 0;
    for (;;) {
        long n = ov_read_float(&d.vf, &ch, 4096, &bs);
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        // Chained streams may change the channel count; read it per packet.
        vorbis_info* vi = ov_info(&d.vf, -1);
        const int channels = vi ? vi->channels : d.channels;
        for (long i = 0; i < n; ++i) {
            pcm.push_back(ch[0][i]);
            pcm.push_back(channels > 1 ? ch[1][i] : ch[0][i]);
        }
    }
    auto s = std::make_shared<Sound>();
    s->path = path;
    s->loop = false;
    const std::vector<float> frames = resampleStereo(pcm, d.rate);
    s->pcm.resize(frames.size());
    std::transform(frames.begin(), frames.end(), s->pcm.begin(), toSample);
    s->lengthMs = static_cast<std::int64_t>(s->pcm.size() / 2) * 1000 / kMixRate;
    return s;
}

// Takes the open file; checks its header and reads the length, without decoding.
std::shared_ptr<Sound> keepMusic(int fd, const std::string& path) {
    auto s = std::make_shared<Sound>();
    s->fd = fd;
    s->path = path;
    s->loop = true;
    Decoder d;
    if (!d.openOnFile(s->fd)) return nullptr;
    ogg_int64_t total = ov_pcm_total(&d.vf, -1);
    s->lengthMs = total > 0 ? total / d.rate * 1000 + total % d.rate * 1000 / d.rate : 0;
    return s;
}

}  // namespace

SoundRef loadSound(const UString& path, bool loop) {
    if (loop) {
        std::filesystem::path file;
        struct stat st;
        const int fd = detail::openRegularFile(path, SIZE_MAX, file, st);
        if (fd < 0) return nullptr;
        if (st.st_size <= 0) {
            ::close(fd);
            return nullptr;
        }
        return keepMusic(fd, toUtf8(path));
    }
    auto bytes = loadBytes(path);
    if (!bytes || bytes->empty()) return nullptr;
    return decodeEffect(std::move(*bytes), toUtf8(path));
}

Channel playSound(const SoundRef& snd) {
    AudioState& s = st();
    const Driver d = driver();
    const Channel id = newId();
    if (!snd) {
        return id;  // a channel that is not playing
    }
    if (d == Driver::Null) {
        // A long headless run keeps its history bounded: finished channels go first.
        if (s.nullChannels.size() >= 65536) {
            auto& n = s.nullChannels;
            for (auto& c : n) refreshNull(c);
            n.erase(std::remove_if(n.begin(), n.end(), [](const NullChannel& c) { return !c.playing; }), n.end());
        }
        s.nullChannels.push_back({id, snd, snd->loop, 1.f, true, millisecs64()});
        return id;
    }
    auto v = std::make_unique<Voice>();
    v->id = id;
    v->sound = snd;
    if (snd->loop) {
        v->dec = std::make_unique<Decoder>();
        if (!v->dec->openOnFile(snd->fd)) return id;
        v->chunk.resize(2 * kChunkFrames);
        v->step = static_cast<double>(v->dec->rate) / kMixRate;
        if (!v->nextFrame(v->prevL, v->prevR) || !v->nextFrame(v->curL, v->curR)) return id;
    } else if (snd->pcm.empty()) {
        return id;
    }
    s.pending.push_back(v.get());
    s.voices.emplace(id, std::move(v));
    return id;
}

void setChannelVolume(Channel c, float volume) {
    if (!(volume >= 0.f)) volume = 0.f;  // also NaN
    if (volume > 1.f) volume = 1.f;
    AudioState& s = st();
    if (auto it = s.voices.find(c); it != s.voices.end()) {
        DeviceLock lock;
        it->second->volume = volume;
        return;
    }
    if (NullChannel* n = findNull(c)) n->volume = volume;
}

void stopChannel(Channel c) {
    AudioState& s = st();
    if (s.voices.count(c)) {
        freeVoice(c);
        return;
    }
    if (NullChannel* n = findNull(c)) n->playing = false;
}

bool channelPlaying(Channel c) {
    AudioState& s = st();
    if (auto it = s.voices.find(c); it != s.voices.end())
        return it->second->playing.load(std::memory_order_acquire);
    if (NullChannel* n = findNull(c)) {
        refreshNull(*n);
        return n->playing;
    }
    return false;
}

int soundLengthMs(const SoundRef& s) {
    if (!s) return 0;
    return static_cast<int>(std::min<std::int64_t>(s->lengthMs, std::numeric_limits<int>::max()));
}

namespace detail {

void audioShutdown() { resetAll(); }

void audioResetHeadless() { resetAll(); }

void audioPump() {
    AudioState& s = st();
    std::vector<Channel> finished;
    for (auto& [id, v] : s.voices)
        if (!v->playing.load(std::memory_order_acquire)) finished.push_back(id);
    if (!finished.empty()) {
        { DeviceLock lock; }  // a callback that marked them has returned
        for (Channel c : finished) s.voices.erase(c);
    }
    activatePending();
    // Outside the headless backend nobody reads finished null channels again.
    if (!headless()) {
        auto& n = s.nullChannels;
        for (auto& c : n) refreshNull(c);
        n.erase(std::remove_if(n.begin(), n.end(), [](const NullChannel& c) { return !c.playing; }), n.end());
    }
}

void audioManualMixer() {
    resetAll();
    st().driver = Driver::Manual;
}

void audioMix(float* out, int frames) {
    if (frames <= 0) return;
    activatePending();
    mixInto(out, frames);
}

int audioActiveVoices() {
    DeviceLock lock;
    return static_cast<int>(st().active.size());
}

bool audioDeviceForTests() {
    resetAll();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    return openDevice();
}

}  // namespace detail

namespace headless {

std::vector<ChannelInfo> channels() {
    std::vector<ChannelInfo> out;
    AudioState& s = st();
    DeviceLock lock;
    for (auto& n : s.nullChannels) {
        refreshNull(n);
        out.push_back({n.id, n.sound->path, n.loop, n.volume, n.playing, n.started});
    }
    for (auto& [id, v] : s.voices)
        out.push_back({id, v->sound->path, v->sound->loop, v->volume, v->playing.load(), 0});
    return out;
}

void finishChannel(int channel) {
    if (NullChannel* n = findNull(channel)) {
        n->playing = false;
        return;
    }
    if (st().voices.count(channel)) freeVoice(channel);
}

}  // namespace headless

}  // namespace plat
