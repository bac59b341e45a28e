/*
 * Runs the clocks of a main voice and its one-shots, and mirrors each voice on a mixer channel
 * when there is one. play() and playOneShot() set up a voice and hand it to startOutput();
 * AudioSystem then calls advance() on its frames to move the clocks, loop or end voices and
 * refresh volumes. The clock, not the mixer, decides when a voice ends, so a voice with channel -1
 * behaves the same. system_ is set on first playback and cleared by detachFromSystem(), so it is
 * tested before use.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace cc {

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), mute(o.mute), playOnAwake(o.playOnAwake) {}

// Without a system there is nothing to undo: the source never registered or was already detached.
// Otherwise the voices stop before their clips are released, because the channels play straight
// from the clips' buffers.
AudioSource::~AudioSource() {
    if (!system_) return;
    stopVoice(main_);
    for (auto& v : oneShots_) stopVoice(v);
    system_->removeSource(this);
}

AudioSystem* AudioSource::system() {
    if (!system_) {
        system_ = &AudioSystem::get();
        system_->addSource(this);
    }
    return system_;
}

// Called when the audio system goes away. The handles are dropped without stopping them, and a
// later play() registers with the system current at that time.
void AudioSource::detachFromSystem() {
    main_.channel = -1;
    for (auto& v : oneShots_) v.channel = -1;
    system_ = nullptr;
}

float AudioSource::effectiveVolume(const Voice& v) const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * v.scale; }

// Counts are found by clip name, so two clips of the same name add to one count. The pointer is
// shared with the mixer's counter.
std::shared_ptr<MixCount> AudioSource::countFor(const AudioClip& c) {
    for (auto& [name, count] : mixCounts_)
        if (name == c.name()) return count;
    mixCounts_.emplace_back(c.name(), std::make_shared<MixCount>());
    return mixCounts_.back().second;
}

int64_t AudioSource::mixedFrames(const std::string& clipName) const {
    int64_t frames = 0;
    for (const auto& [name, count] : mixCounts_)
        if (clipName.empty() || name == clipName) frames += count->frames.load();
    return frames;
}

void AudioSource::mix(const Voice& v, float dt, bool loop) {
    if (system_ && v.clip && system_->mixesHeadless())
        system_->mixHeadless(*v.clip, v.time, dt, loop, effectiveVolume(v), v.count.get());
}

void AudioSource::startOutput(Voice& v) {
    if (!v.clip) return;
    if (!v.count) v.count = countFor(*v.clip);
    v.channel = system()->startChannel(*v.clip, v.time, v.loop, effectiveVolume(v), v.count);
    // Tells advance() that the channel holds only the tail of the clip.
    v.fromOffset = v.time > 0;
}

// Resetting the handle makes a repeated call do nothing.
void AudioSource::stopVoice(Voice& v) {
    if (system_ && v.channel >= 0) system_->stopChannel(v.channel);
    v.channel = -1;
}

void AudioSource::play() {
    if (playing_ && paused_) {
        unPause();
        return;
    }
    stopVoice(main_);
    // Must be read before main_ is replaced below, which sets its time to zero. A play() during
    // playback restarts from the beginning.
    const float from = playing_ ? 0.0f : main_.time;  // a seek made while stopped applies
    main_ = Voice{};
    playing_ = false;
    paused_ = false;
    if (!clip || !isActiveAndEnabled()) return;  // a disabled source stays silent
    main_.clip = clip;
    main_.loop = loop;
    // A position at or past the end of the clip, perhaps left from a longer one, starts from zero.
    main_.time = from < clip->length() ? from : 0.0f;
    playing_ = true;
    system();
    startOutput(main_);
}

void AudioSource::stop() {
    stopVoice(main_);
    main_.time = 0;
    main_.clip.reset();
    for (auto& v : oneShots_) stopVoice(v);
    oneShots_.clear();
    playing_ = paused_ = false;
}

// One flag holds the main voice and the one-shots together, and advance() returns early while it
// is set, so their clocks stop too.
void AudioSource::pause() {
    if (!playing_ && oneShots_.empty()) return;
    paused_ = true;
    if (!system_) return;
    system_->pauseChannel(main_.channel, true);
    for (auto& v : oneShots_) system_->pauseChannel(v.channel, true);
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    if (!system_) return;
    system_->pauseChannel(main_.channel, false);
    for (auto& v : oneShots_) system_->pauseChannel(v.channel, false);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    Voice v;
    v.clip = oneShot;
    v.scale = std::max(0.0f, volumeScale);
    system();
    startOutput(v);
    oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::setTime(float seconds) {
    const float len = main_.clip ? main_.clip->length() : clip ? clip->length() : 0.0f;
    if (!std::isfinite(seconds)) seconds = 0;
    // The inner max keeps the upper bound from falling below zero for an empty or absent clip,
    // which clamp does not allow.
    main_.time = std::clamp(seconds, 0.0f, std::max(0.0f, len - 1e-6f));
    if (playing_) {
        // A channel cannot be moved within its sound, so a new one is started at the new time. It
        // would start running, hence the renewed pause.
        stopVoice(main_);
        startOutput(main_);
        if (paused_ && system_) system_->pauseChannel(main_.channel, true);
    }
}

void AudioSource::onStart() {
    started_ = true;
    if (playOnAwake && clip) play();
}

void AudioSource::onEnable() {
    // An enable that comes before onStart() plays nothing, which leaves the first play to
    // onStart().
    if (started_ && playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::advance(float dt) {
    if (paused_) return;
    if (playing_) {
        const float len = main_.clip ? main_.clip->length() : 0.0f;
        // Mixed before the clock moves, so the captured span begins at the voice's current time.
        mix(main_, dt, main_.loop);
        main_.time += dt;
        if (main_.time >= len) {
            if (main_.loop && len > 0) {
                // Keeps the overshoot: a 2 s clip reaching 2.05 s goes on at 0.05 s. A step longer
                // than the clip also lands inside it.
                main_.time = std::fmod(main_.time, len);
                if (main_.fromOffset) {
                    // The output was a tail of the clip; from here it loops whole.
                    stopVoice(main_);
                    // startOutput() reads the voice's time, so it is zeroed for the restart, which
                    // also clears fromOffset, and the clock's overshoot is put back afterwards.
                    const float t = main_.time;
                    main_.time = 0;
                    startOutput(main_);
                    main_.time = t;
                }
            } else {
                stopVoice(main_);
                main_.time = 0;
                main_.clip.reset();
                playing_ = false;
            }
        }
        // Sent on each advance, so changes to volume, mute or the listener's volume reach a sound
        // already playing.
        if (system_) system_->setChannelVolume(main_.channel, effectiveVolume(main_));
    }
    for (auto& v : oneShots_) {
        mix(v, dt, false);
        v.time += dt;
        if (v.time >= v.clip->length()) stopVoice(v);
        else if (system_) system_->setChannelVolume(v.channel, effectiveVolume(v));
    }
    // Ended one-shots are removed after the loop, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(oneShots_, [](const Voice& v) { return v.time >= v.clip->length(); });
}

}  // namespace cc
