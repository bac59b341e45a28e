/*
 * Builds clips from file bytes or ready samples. loadAsset fetches the bytes, decode picks a
 * decoder by the first four of them, and both end in fromPcm, which creates the object and sets
 * its format fields. The copy in the output's format is made separately by AudioSystem, when
 * output() is first asked for.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/Assets.h"

namespace cc {

namespace audio_detail {
bool decodeWav(const uint8_t* data, size_t size, std::vector<int16_t>& pcm, int& channels, int& rate, std::string& why);
bool decodeOgg(const uint8_t* data, size_t size, std::vector<int16_t>& pcm, int& channels, int& rate);
}  // namespace audio_detail

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::fromPcm(const std::string& name, std::vector<int16_t> samples, int channels,
                                              int frequency) {
    // Both values are divisors, channels just below and frequency in length(), so zero must not
    // get past here.
    if (channels < 1 || frequency < 1) return nullptr;
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->setName(name);
    c->channels_ = channels;
    c->frequency_ = frequency;
    c->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    // Cuts a trailing partial frame: 7 stereo samples give 3 frames, and 6 samples are kept.
    samples.resize(static_cast<size_t>(c->frames_) * static_cast<size_t>(channels));
    c->pcm_ = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::decode(const uint8_t* data, size_t size, const std::string& name) {
    std::vector<int16_t> pcm;
    int channels = 0, rate = 0;
    std::string why = "not a WAV or OGG sound";
    bool ok = false;
    // decodeWav replaces the default reason with its own on failure.
    if (data && size >= 12 && std::memcmp(data, "RIFF", 4) == 0) ok = audio_detail::decodeWav(data, size, pcm, channels, rate, why);
    else if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        ok = audio_detail::decodeOgg(data, size, pcm, channels, rate);
        if (!ok) why = "damaged OGG Vorbis data";
    }
    if (!ok) {
        Log::warning("Sound \"" + name + "\" cannot be read (" + why + "); it stays silent");
        return nullptr;
    }
    return fromPcm(name, std::move(pcm), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(const std::string& name) {
    auto bytes = Assets::loadBytes(name, {".wav", ".ogg"});
    if (!bytes) {
        Assets::reportMissing("sound", name);
        return nullptr;
    }
    return decode(bytes->data(), bytes->size(), name);
}

float AudioClip::length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }

AudioClip::Output* AudioClip::output() {
    // A null result is not remembered, so a clip first asked for while no output is open is
    // converted on a later call.
    if (!output_) output_ = AudioSystem::get().convert(*this);
    return output_.get();
}

}  // namespace cc
