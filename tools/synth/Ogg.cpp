// OGG Vorbis encoding with libvorbisenc and decoding with libvorbisfile.
#include "Ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace synth {

namespace {
// Encodes interleaved float samples as an Ogg Vorbis file and decodes such a file back to the same
// layout. Encoding is a chain from analysis buffer to blocks, packets and pages; writePage puts a
// finished page on disk and counts a short write of its header or body as failure. Both directions
// report through a bool, and decoding fills the caller's struct as it goes, so a false result can
// leave part of the samples there.
bool writePage(std::FILE* f, const ogg_page& og) {
    return std::fwrite(og.header, 1, og.header_len, f) == static_cast<size_t>(og.header_len) &&
           std::fwrite(og.body, 1, og.body_len, f) == static_cast<size_t>(og.body_len);
}
}  // namespace

bool writeOgg(const std::string& path, const std::vector<float>& interleaved, int channels, int rate, float quality) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "qm_synth: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Only the info and the file exist at this point, so a rejected set-up has nothing else to
    // release.
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        std::fprintf(stderr, "qm_synth: encoder setup failed for %s\n", path.c_str());
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "qm_synth");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51554d31);  // fixed serial: identical output on every build
    ogg_packet header, headerComm, headerCode;
    // Decoders need these three headers before any audio. The flush after them closes their pages,
    // so audio starts on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    ogg_packet op;
    bool ok = true;
    while (ogg_stream_flush(&os, &og) != 0) ok = ok && writePage(f, og);

    const long frames = static_cast<long>(interleaved.size() / channels);
    const long chunk = 1024;
    long pos = 0;
    bool eos = false;
    while (!eos) {
        // With 2500 frames the passes take 1024, 1024 and 452; then n is 0 and the zero-length
        // write tells the encoder that input is over. Empty input goes straight to that step.
        long n = std::min(chunk, frames - pos);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buf[c][i] = interleaved[(pos + i) * channels + c];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    ok = ok && writePage(f, og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n <= 0 && !eos) {
            // All input given and every block out: the stream must have ended.
            while (ogg_stream_flush(&os, &og) != 0) ok = ok && writePage(f, og);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Buffered data may reach the disk only now, so closing can be the first call to fail.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "qm_synth: write error on %s\n", path.c_str());
    return ok;
}

bool readOgg(const std::string& path, Decoded& out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    vorbis_info* vi = ov_info(&vf, -1);
    out.channels = vi->channels;
    out.rate = static_cast<int>(vi->rate);
    out.samples.clear();
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Gives frames per channel, possibly fewer than asked; 0 is the end, negative an error.
        // The decoder owns the pcm arrays and reuses them, hence the copy.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return false;
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return true;
}

}  // namespace synth
