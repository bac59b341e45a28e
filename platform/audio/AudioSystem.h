#pragma once
// The engine's audio: keeps every source's playback clock on the engine's unscaled frame
// time (so timing is the same with and without a sound device) and, when an output is open,
// mirrors playback onto SDL2_mixer channels. Headless engines open no output; with a window
// backend the default device opens, falling back to SDL's dummy driver (one log line) when
// there is none.
//
// What reached the mix is counted per source and clip: with an output, by an effect on each
// mixer channel (the frames SDL_mixer actually mixed); headless, when a test asks for it
// (setMixesWhenHeadless), by mixing every audible voice into a capture on the sources' own
// clock. A silenced, paused or never-started sound counts nothing either way.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

struct Mix_Chunk;

namespace cc {

class AudioSource;

// Frames of one clip a source got into the mix; shared with the mixer thread.
struct MixCount {
    std::atomic<int64_t> frames{0};
    std::atomic<float> gain{0.0f};  // the channel's volume now: silent frames are not counted
};

struct AudioClip::Output {
    std::vector<uint8_t> bytes;  // in the output's format
    int bytesPerFrame = 4;
    int frequency = 44100;
};

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem& get();

    // Opens the sound output (default device, else the dummy driver); true when open.
    bool openOutput();
    void closeOutput();
    bool outputOpen() const { return open_; }
    // Mixer channels sounding now (0 without output).
    int playingChannels() const;

    float listenerVolume = 1.0f;
    // Paused while any owner holds the pause.
    bool listenerPaused() const { return paused_; }
    void setListenerPaused(std::string_view owner, bool paused);

    void addSource(AudioSource* s);
    void removeSource(AudioSource* s);

    // Mixer side, used by the sources.
    std::unique_ptr<AudioClip::Output> convert(const AudioClip& clip);
    // Starts `clip` at `offset` seconds on a free channel and returns a handle to it (-1
    // without output). A handle goes stale when its channel is taken by another sound.
    using Handle = int64_t;
    Handle startChannel(AudioClip& clip, float offset, bool loop, float volume,
                        std::shared_ptr<MixCount> count = nullptr);
    void setChannelVolume(Handle h, float volume);
    void pauseChannel(Handle h, bool paused);
    void stopChannel(Handle h);

    // Headless engines mix nothing unless asked; asked, the voices the sources play are mixed
    // into a stereo capture at 44100 Hz on the unscaled frame clock.
    void setMixesWhenHeadless(bool on) { mixesWhenHeadless_ = on; }
    bool mixesHeadless() const { return mixesWhenHeadless_ && !open_; }
    // Mixes `seconds` of `clip` from `at` (wrapping when looped) at `gain` into the capture.
    void mixHeadless(const AudioClip& clip, float at, float seconds, bool loop, float gain, MixCount* count);
    // Loudest sample of the headless capture since the last call (0..1), then starts over.
    float takeCapturePeak();

    void onFrameBegin() override;
    void onAppPause(bool paused) override;

private:
    struct Channel {
        ::Mix_Chunk* chunk = nullptr;
        int64_t serial = 0;
        std::shared_ptr<MixCount> count;
    };
    // The channel a live handle names, or -1.
    int channelOf(Handle h) const;
    int64_t nextSerial_ = 1;
    void wantsOutput();
    Engine* engine_ = nullptr;
    bool triedOpen_ = false;
    bool open_ = false;
    bool sdlInit_ = false;
    bool paused_ = false;
    std::vector<std::string> pauseOwners_;
    bool appPaused_ = false;
    bool skipNextAdvance_ = false;
    bool mixesWhenHeadless_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<Channel> channels_;
    // Headless capture of the frame being mixed (interleaved stereo) and its peak so far.
    std::vector<float> capture_;
    float capturePeak_ = 0.0f;
};

}  // namespace cc
