// WAV and OGG Vorbis decoding into interleaved 16-bit samples. Every size read from the file is
// checked against the bytes actually present.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

namespace cc::audio_detail {

namespace {
// The top byte is widened before its shift, because a value of 128 or more shifted by 24 would not
// fit a signed int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

// Walks the chunks, noting the format fields and where the samples lie, and converts only after
// the walk, so the order of the two chunks does not matter. On failure the reason goes into why.
bool decodeWav(const uint8_t* d, size_t size, std::vector<int16_t>& pcm, int& channels, int& rate, std::string& why) {
    if (size < 12 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        why = "no WAVE header";
        return false;
    }
    int format = 0, bits = 0;
    channels = 0;
    rate = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint32_t len = le32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        const size_t avail = size - pos - 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (len < 16 || avail < 16) break;
            format = le16(body);
            channels = le16(body + 2);
            rate = static_cast<int>(le32(body + 4));
            bits = le16(body + 14);
            if (format == 0xFFFE && len >= 26 && avail >= 26) format = le16(body + 24);  // extensible: sub-format
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            samples = body;
            sampleBytes = std::min<size_t>(len, avail);  // a truncated file plays what it has
        }
        // Chunks are padded to an even length, and the pad byte is not part of len: a 5-byte body
        // moves pos by 8 + 5 + 1 = 14.
        pos += 8 + static_cast<size_t>(len) + (len & 1);
        // A length beyond the whole file ends the walk before pos is used again; where size_t has
        // 32 bits the addition could have wrapped.
        if (len > size) break;
    }
    if (!samples || channels < 1 || channels > 8 || rate < 1 || rate > 384000) {
        why = "missing or bad format or data chunk";
        return false;
    }
    const bool intPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatPcm = format == 3 && bits == 32;
    if (!intPcm && !floatPcm) {
        why = "unsupported sample format";
        return false;
    }
    const size_t bytesPer = static_cast<size_t>(bits / 8);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
    const size_t count = sampleBytes / bytesPer / static_cast<size_t>(channels) * static_cast<size_t>(channels);
    pcm.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = samples + i * bytesPer;
        int16_t v = 0;
        if (floatPcm) {
            float f;
            std::memcpy(&f, s, 4);
            if (!(f == f)) f = 0;  // NaN
            // Clamped first, because converting a float outside the int16_t range is undefined; 1
            // becomes 32767 and -1 becomes -32767.
            f = f < -1 ? -1 : f > 1 ? 1 : f;
            v = static_cast<int16_t>(f * 32767.0f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes
            // 0 and 255 becomes 32512.
            v = static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8);
        } else {
            // Samples are little-endian, so the high bytes come last: a 24-bit sample is read from
            // its bytes 1 and 2, dropping byte 0.
            v = static_cast<int16_t>(le16(s + bytesPer - 2));  // the top 16 bits
        }
        pcm[i] = v;
    }
    return true;
}

bool decodeOgg(const uint8_t* d, size_t size, std::vector<int16_t>& pcm, int& channels, int& rate) {
    // The decoder takes the length as an int.
    if (size > static_cast<size_t>(INT32_MAX)) return false;
    // The decoder works in an arena of ours: its own heap use leaks on some damaged files.
    std::vector<char> arena(256 * 1024);
    stb_vorbis* v = nullptr;
    for (;;) {
        stb_vorbis_alloc a{arena.data(), static_cast<int>(arena.size())};
        int err = 0;
        v = stb_vorbis_open_memory(d, static_cast<int>(size), &err, &a);
        if (v) break;
        // Only a lack of arena space is worth another try. The arena grows from 256 KB through 1,
        // 4 and 16 MB to 64 MB, and a failure at that last size gives up.
        if (err != VORBIS_outofmem || arena.size() >= (32u << 20)) return false;
        arena.resize(arena.size() * 4);
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    channels = info.channels;
    rate = static_cast<int>(info.sample_rate);
    bool ok = channels >= 1 && channels <= 8 && rate >= 1 && rate <= 384000;
    if (ok) {
        // At most an hour of sound; a damaged stream plays what decoded cleanly.
        const size_t maxFrames = static_cast<size_t>(rate) * 3600;
        std::vector<short> buf(4096 * static_cast<size_t>(channels));
        size_t frames = 0;
        for (;;) {
            // The buffer size is passed in shorts over all channels, while n counts frames per
            // channel, hence the multiplication by channels when the block is appended.
            const int n = stb_vorbis_get_samples_short_interleaved(v, channels, buf.data(), static_cast<int>(buf.size()));
            if (n <= 0) break;
            pcm.insert(pcm.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n) * channels);
            frames += static_cast<size_t>(n);
            // Tested after a whole block is added, so the result can run past the limit by less
            // than one block.
            if (frames >= maxFrames) break;
        }
        ok = frames > 0;
    }
    // The decoder's state lies in the arena, so it is closed while the arena still exists.
    stb_vorbis_close(v);
    return ok;
}

}  // namespace cc::audio_detail
