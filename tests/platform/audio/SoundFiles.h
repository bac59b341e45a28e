/*
 * Builds complete sound files as byte vectors, so decoder tests need no files on disk. The WAV
 * maker collects sample bytes first and then writes the header, whose sizes depend on them. The
 * OGG maker feeds a sine to the Vorbis encoder in blocks and gathers the finished Ogg pages. Both
 * are deterministic in their signal: equal arguments give the same tone.
 */
#pragma once
// Real sound files made in memory for the tests: WAV in several sample formats and OGG Vorbis
// encoded with libvorbisenc.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace cc::test {

// Writes the low byte first, as RIFF files require, whatever the byte order of the machine.
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A sine tone as WAV: format 1 (integer) or 3 (float), `bits` per sample.
inline std::vector<uint8_t> makeWav(int format, int bits, int channels, int rate, int frames) {
    std::vector<uint8_t> data;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // Amplitude 0.5 leaves headroom, and the phase depends on the frame alone, so all
            // channels carry the same signal.
            const double s = 0.5 * std::sin(2 * M_PI * 440.0 * f / rate);
            if (format == 3) {
                const float v = static_cast<float>(s);
                uint32_t u;
                // Copies the float's bits unchanged; a cast would convert the value to an integer
                // instead.
                std::memcpy(&u, &v, 4);
                put32(data, u);
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, unlike the signed wider
                // formats.
                data.push_back(static_cast<uint8_t>(128 + s * 127));
            } else {
                // Scales to the largest signed value, 32767 at 16 bits. The 64-bit shift keeps the
                // 32-bit case from overflowing.
                const int64_t v = static_cast<int64_t>(s * ((1ll << (bits - 1)) - 1));
                for (int i = 0; i < bits / 8; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
            }
        }
    std::vector<uint8_t> b;
    const char* riff = "RIFF";
    b.insert(b.end(), riff, riff + 4);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus the
    // samples.
    put32(b, static_cast<uint32_t>(36 + data.size()));
    const char* head = "WAVEfmt ";
    b.insert(b.end(), head, head + 8);
    put32(b, 16);
    put16(b, static_cast<uint16_t>(format));
    put16(b, static_cast<uint16_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    // Bytes per second: 22050 Hz, mono, 16 bits gives 44100.
    put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    put16(b, static_cast<uint16_t>(channels * bits / 8));
    put16(b, static_cast<uint16_t>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A sine tone as OGG Vorbis (quality 0.3).
inline std::vector<uint8_t> makeOgg(int channels, int rate, int frames) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // An unsupported combination of rate and channels yields an empty vector, which callers must
    // check for.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet h0, h1, h2;
    // Vorbis needs its three header packets ahead of any audio. Flushing them below ends their
    // page, so audio starts on a new one.
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_page og;
    // Copies the page at once, because its pointers refer to memory of the stream that later calls
    // reuse.
    auto emit = [&] {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    while (ogg_stream_flush(&os, &og)) emit();
    int done = 0;
    bool eos = false;
    while (!eos) {
        // Feeds at most 1024 frames a turn; 2500 frames go in as 1024, 1024 and 452.
        const int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = 0.4f * static_cast<float>(std::sin(2 * M_PI * 330.0 * (done + i) / rate));
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            // Writing zero frames marks the end of input. The encoder then releases its last
            // blocks, and the loop ends once the closing page has been emitted.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    emit();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // Teardown runs backwards: the block goes before the encoder state it belongs to, and the info
    // it was set up from goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace cc::test
