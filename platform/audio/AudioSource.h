#pragma once
// Plays clips on a scene object: one main clip (play, pause, stop, loop, seek) and any number
// of overlapping one-shots. Playback time runs on the engine's unscaled frame time, so
// isPlaying turns false when the clip has played through, with or without a sound device.
// play() on a paused source resumes it; playOnAwake plays the clip before the first update
// and again whenever the object is re-enabled. A source without a clip stays silent.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"

namespace cc {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // Copies take the settings, not what is playing.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    void play();
    void stop();
    void pause();
    void unPause();
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Position of the main clip in seconds (0 when stopped).
    float time() const { return main_.time; }
    void setTime(float seconds);
    // Frames of the clip named `clipName` (of every clip when empty) this source got into the
    // mix at an audible volume, as the mixer counted them (see AudioSystem).
    int64_t mixedFrames(const std::string& clipName = {}) const;

    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    // Engine side.
    void advance(float dt);
    void detachFromSystem();

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float time = 0;
        float scale = 1;
        bool loop = false;
        bool fromOffset = false;  // the output started mid-clip (a loop must restart it whole)
        AudioSystem::Handle channel = -1;
        std::shared_ptr<MixCount> count;  // of this voice's clip on this source
    };
    std::shared_ptr<MixCount> countFor(const AudioClip& c);
    void mix(const Voice& v, float dt, bool loop);
    AudioSystem* system();
    float effectiveVolume(const Voice& v) const;
    void startOutput(Voice& v);
    void stopVoice(Voice& v);

    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    bool started_ = false;
    std::vector<Voice> oneShots_;
    AudioSystem* system_ = nullptr;
    // One count per clip name, kept for the source's life (a handful of names per source).
    std::vector<std::pair<std::string, std::shared_ptr<MixCount>>> mixCounts_;
};

}  // namespace cc
