#pragma once
// A sound: 16-bit PCM decoded once from WAV or OGG Vorbis bytes, with its length. Loaded by
// name from the asset tree ("<name>.wav" or "<name>.ogg"); a missing or unreadable sound
// yields null and one log line, and whoever plays it stays silent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace cc {

class AudioClip : public Object {
public:
    // WAV (PCM 8/16/24/32-bit or float) or OGG Vorbis; nullptr and one log line otherwise.
    static std::shared_ptr<AudioClip> decode(const uint8_t* data, size_t size, const std::string& name);
    static std::shared_ptr<AudioClip> loadAsset(const std::string& name);
    // A clip from interleaved samples (generated sounds, tests).
    static std::shared_ptr<AudioClip> fromPcm(const std::string& name, std::vector<int16_t> samples, int channels,
                                              int frequency);
    ~AudioClip() override;

    float length() const;  // seconds
    int samples() const { return frames_; }  // per channel
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    const std::vector<int16_t>& pcm() const { return pcm_; }

    // The samples converted to the open output's format (made on first use; null without an
    // output). Owned by the clip.
    struct Output;
    Output* output();

private:
    AudioClip() = default;
    std::vector<int16_t> pcm_;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
    std::unique_ptr<Output> output_;
};

}  // namespace cc
