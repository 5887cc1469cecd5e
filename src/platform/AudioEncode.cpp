// Mono OGG Vorbis encoding with libvorbisenc, written atomically.
#include "platform/AudioEncode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Files.h"

namespace plat {

// Samples pass through libvorbis analysis into packets, then Ogg pages, which collect in memory;
// the path is touched only at the end, so a refused rate or encoder setup writes nothing.
bool encodeOggForTests(const std::vector<float>& mono, int rate, const UString& path) {
    if (rate <= 0) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x516D);

    std::string out;
    ogg_page og;
    ogg_packet op;
    // A page points into memory owned by the stream state, so its bytes are copied before the next
    // call on that stream.
    auto appendPage = [&] {
        out.append(reinterpret_cast<const char*>(og.header), static_cast<std::size_t>(og.header_len));
        out.append(reinterpret_cast<const char*>(og.body), static_cast<std::size_t>(og.body_len));
    };

    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    // Vorbis wants these three headers first, in this order; the flush after them makes audio
    // start on a fresh page.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    while (ogg_stream_flush(&os, &og) != 0) appendPage();

    // Runs after each write to the encoder. Pageout gives only filled pages, so a partly filled
    // one waits for the final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) appendPage();
            }
        }
    };

    constexpr std::size_t kBlock = 1024;
    for (std::size_t i = 0; i < mono.size(); i += kBlock) {
        // The last block may be short: 2500 samples go in as 1024, 1024 and 452.
        const std::size_t n = std::min(kBlock, mono.size() - i);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        std::memcpy(buf[0], mono.data() + i, n * sizeof(float));
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // A count of zero marks the end of the stream, so the next drain gets the remaining blocks
    // out.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) appendPage();

    ogg_stream_clear(&os);
    // The block and the analysis state go before the info they were set up from.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return writeFileAtomic(path, out);
}

bool saveOggTone(const UString& path, int ms, int hz) {
    constexpr int kRate = 22050;
    if (ms < 0) ms = 0;
    // Multiplying before dividing keeps short tones: 1 ms gives 22 samples, 100 ms gives 2205.
    std::vector<float> v(static_cast<std::size_t>(ms) * kRate / 1000);
    const double w = 2.0 * 3.14159265358979323846 * hz / kRate;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = 0.5f * static_cast<float>(std::sin(w * static_cast<double>(i)));
    return encodeOggForTests(v, kRate, path);
}

}  // namespace plat
