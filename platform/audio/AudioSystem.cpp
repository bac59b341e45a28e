/*
 * Owns the sound output and drives the registered sources. Each frame onFrameBegin() advances the
 * sources, which call back to start, adjust and stop channels or to add their samples to the
 * headless capture. Channels are reached through handles that carry a serial number, so a handle
 * kept after its channel was reused has no effect. Pauses by listener owners and by the app are
 * kept apart, and the output runs only when neither holds it. The mixer's thread shares just the
 * atomic counters with this code.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/Time.h"

namespace cc {

namespace {
// Also the base of the handle arithmetic in startChannel() and channelOf(), so a channel index
// must stay below it.
constexpr int kChannels = 32;
constexpr int kCaptureRate = 44100;
// Adding a half rounds to the nearest of the mixer's 128 steps: 0.7 gives 89.6, which becomes 90
// and not 89.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// Channel effects run on the mixer's thread with the output locked; they only count.
struct EffectCount {
    // Shared ownership keeps the counter alive for the mixer's thread even if the source is
    // destroyed first.
    std::shared_ptr<MixCount> count;
    int bytesPerFrame = 4;
};
// len is in bytes of the output format: 4096 bytes at 4 per frame add 1024 frames. Buffers mixed
// at zero gain are not counted.
void countMixed(int, void*, int len, void* udata) {
    auto* e = static_cast<EffectCount*>(udata);
    if (e->count->gain.load(std::memory_order_relaxed) > 0.0f)
        e->count->frames.fetch_add(len / e->bytesPerFrame, std::memory_order_relaxed);
}
// Frees the EffectCount that startChannel() allocated; the mixer calls it when it drops the
// effect.
void countDone(int, void* udata) { delete static_cast<EffectCount*>(udata); }
}  // namespace

AudioSystem::AudioSystem() : engine_(Engine::current()) {
    if (!engine_) return;
    engine_->addSystem(this);
    wantsOutput();
}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system, so they are told to forget it before the channels close;
    // otherwise their destructors would call into a dead object.
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->detachFromSystem();
    closeOutput();
    if (engine_) engine_->removeSystem(this);
}

AudioSystem& AudioSystem::get() { return Slots::current().get<AudioSystem>(); }

// Tries the default driver, then SDL's dummy driver, which takes sound without a device. Returns
// false only when both fail, and playback then runs on the sources' clocks alone.
bool AudioSystem::openOutput() {
    if (open_) return true;
    auto tryOpen = [this]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        sdlInit_ = true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        // Undoes the successful init, so that the second attempt starts the subsystem anew and
        // picks up the changed driver setting.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlInit_ = false;
        return false;
    };
    if (!tryOpen()) {
        // Copied now, because the second attempt can overwrite SDL's error text.
        const std::string why = SDL_GetError();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        const bool dummy = tryOpen();
        Log::warning("Audio: no sound device (" + why + "); " +
                     (dummy ? "playing on the dummy driver" : "playing without output"));
        if (!dummy) return false;
    }
    Mix_AllocateChannels(kChannels);
    channels_.assign(kChannels, {});
    open_ = true;
    if (paused_ || appPaused_) Mix_Pause(-1);
    return true;
}

void AudioSystem::closeOutput() {
    if (open_) {
        // Halting comes first: it ends the use of the chunks freed next and lets the mixer release
        // its effect data through countDone.
        Mix_HaltChannel(-1);
        for (auto& c : channels_)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        channels_.clear();
        Mix_CloseAudio();
        open_ = false;
    }
    if (sdlInit_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlInit_ = false;
    }
}

int AudioSystem::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

// An owner is listed once however often it pauses, so a single release by that owner is enough.
// The mixer resumes only if no other owner and no app pause remains.
void AudioSystem::setListenerPaused(std::string_view owner, bool paused) {
    auto it = std::find(pauseOwners_.begin(), pauseOwners_.end(), owner);
    if (paused && it == pauseOwners_.end()) pauseOwners_.emplace_back(owner);
    if (!paused && it != pauseOwners_.end()) pauseOwners_.erase(it);
    paused_ = !pauseOwners_.empty();
    if (!open_) return;
    if (paused_ || appPaused_) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void AudioSystem::addSource(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::removeSource(AudioSource* s) { std::erase(sources_, s); }

// Converts the whole clip to the format the device was really opened with, which can differ from
// the one requested. Returns null when no output is open or SDL cannot do the conversion.
std::unique_ptr<AudioClip::Output> AudioSystem::convert(const AudioClip& clip) {
    if (!open_) return nullptr;
    int freq = 0, chans = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &chans)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), format,
                          static_cast<Uint8>(chans), freq) < 0)
        return nullptr;
    auto out = std::make_unique<AudioClip::Output>();
    const size_t inBytes = clip.pcm().size() * sizeof(int16_t);
    // SDL converts in place, so the buffer is sized for the largest intermediate step: 1000 input
    // bytes with a len_mult of 4 need 4000.
    out->bytes.resize(std::max<size_t>(1, inBytes * static_cast<size_t>(std::max(1, cvt.len_mult))));
    std::memcpy(out->bytes.data(), clip.pcm().data(), inBytes);
    cvt.buf = out->bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    // len_cvt is filled in by the conversion, so when none was needed the input size is the right
    // one.
    out->bytes.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : inBytes);
    // The converter needs room for its widest step (up to 16 times the input for a mono 22 kHz
    // clip played at 44 kHz stereo); the clip keeps only what it plays.
    out->bytes.shrink_to_fit();
    out->bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * chans;
    out->frequency = freq;
    return out;
}

// Splits a handle into channel and serial: 227 is 7 * 32 + 3, so channel 3 with serial 7. If the
// channel has since been given another serial, the handle is stale and -1 comes back.
int AudioSystem::channelOf(Handle h) const {
    if (!open_ || h < 0) return -1;
    const int ch = static_cast<int>(h % kChannels);
    if (ch >= static_cast<int>(channels_.size()) || channels_[static_cast<size_t>(ch)].serial != h / kChannels) return -1;
    return ch;
}

// Starts a sound on a free channel and returns its handle, or -1 when there is no output, no
// converted data or no free channel. Callers keep their clocks running either way.
AudioSystem::Handle AudioSystem::startChannel(AudioClip& clip, float offset, bool loop, float volume,
                                              std::shared_ptr<MixCount> count) {
    if (!open_) return -1;
    AudioClip::Output* o = clip.output();
    if (!o || o->bytes.empty()) return -1;
    // Truncated to whole frames before scaling to bytes, so the start never falls inside a frame:
    // 0.5 s at 44100 Hz and 4 bytes per frame is byte 88200.
    size_t start = static_cast<size_t>(std::max(0.0f, offset) * static_cast<float>(o->frequency)) *
                   static_cast<size_t>(o->bytesPerFrame);
    if (start >= o->bytes.size()) start = 0;
    // The chunk points into the clip's buffer without copying it, so the clip must live as long as
    // the channel plays; the Voice in AudioSource holds it.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(o->bytes.data() + start, static_cast<Uint32>(o->bytes.size() - start));
    if (!chunk) return -1;
    // Locked, so the mixer cannot take a buffer of the new sound before its counter is on.
    SDL_LockAudio();
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channels_.size())) {
        SDL_UnlockAudio();
        Mix_FreeChunk(chunk);
        return -1;
    }
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (c.chunk) Mix_FreeChunk(c.chunk);  // that sound has finished: its channel was free
    c.chunk = chunk;
    // The new serial makes handles to this channel's earlier sound stale.
    c.serial = nextSerial_++;
    c.count = std::move(count);
    const float gain = std::clamp(volume * listenerVolume, 0.0f, 1.0f);
    Mix_Volume(ch, mixVolume(gain));
    if (c.count) {
        c.count->gain = gain;
        // The mixer drops a channel's effects (calling countDone) when its sound ends or halts.
        auto* e = new EffectCount{c.count, o->bytesPerFrame};
        // If registration fails the mixer will never call countDone, so the data is freed here.
        if (!Mix_RegisterEffect(ch, countMixed, countDone, e)) delete e;
    }
    // A sound started during a global pause is held at its beginning until the pause is lifted.
    if (paused_ || appPaused_) Mix_Pause(ch);
    SDL_UnlockAudio();
    return c.serial * kChannels + ch;
}

void AudioSystem::setChannelVolume(Handle h, float volume) {
    const int ch = channelOf(h);
    if (ch < 0) return;
    const float gain = std::clamp(volume * listenerVolume, 0.0f, 1.0f);
    Mix_Volume(ch, mixVolume(gain));
    if (auto& count = channels_[static_cast<size_t>(ch)].count) count->gain = gain;
}

// Releasing one source's pause while a global pause is on leaves the channel held, so the sound
// does not break through it.
void AudioSystem::pauseChannel(Handle h, bool paused) {
    const int ch = channelOf(h);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else if (!paused_ && !appPaused_) Mix_Resume(ch);
}

// The channel is halted before its chunk is freed, since the mixer may still be reading it. A
// stale handle returns early and so cannot stop the sound that now uses the channel.
void AudioSystem::stopChannel(Handle h) {
    const int ch = channelOf(h);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (c.chunk) Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
    c.serial = 0;
    c.count.reset();
}

// Adds one voice's span to the stereo capture buffer, resampling by taking the clip frame at or
// before each output time. It stands in for the mixer, including its count of audible frames.
void AudioSystem::mixHeadless(const AudioClip& clip, float at, float seconds, bool loop, float gain, MixCount* count) {
    const int clipFrames = clip.samples();
    if (clipFrames <= 0 || seconds <= 0.0f) return;
    gain = std::clamp(gain * listenerVolume, 0.0f, 1.0f);
    // A step of 1/60 s gives 735 frames.
    const int frames = static_cast<int>(std::lround(static_cast<double>(seconds) * kCaptureRate));
    // Only grows, and new space starts at zero, because other voices of this frame may already
    // have added their samples.
    if (capture_.size() < static_cast<size_t>(frames) * 2) capture_.resize(static_cast<size_t>(frames) * 2, 0.0f);
    const int chans = clip.channels();
    const std::vector<int16_t>& pcm = clip.pcm();
    int mixed = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(at) + static_cast<double>(i) / kCaptureRate;
        // With a 22050 Hz clip starting at 0, output frame 3 falls at clip frame 1.5 and reads
        // frame 1.
        int64_t k = static_cast<int64_t>(t * clip.frequency());
        if (k >= clipFrames) {
            if (!loop) break;
            k %= clipFrames;
        }
        for (int side = 0; side < 2; ++side) {
            // A mono clip feeds both sides; of a clip with more than two channels only the first
            // two are heard.
            const int16_t s = pcm[static_cast<size_t>(k * chans + std::min(side, chans - 1))];
            float& out = capture_[static_cast<size_t>(i) * 2 + static_cast<size_t>(side)];
            out += static_cast<float>(s) / 32768.0f * gain;
            // Measured on the running sum after each voice is added. The peak is capped at 1,
            // while the buffer keeps the uncapped sum.
            capturePeak_ = std::max(capturePeak_, std::min(1.0f, std::abs(out)));
        }
        ++mixed;
    }
    // Counts only frames really mixed, which is fewer than the span when a clip without loop ends
    // inside it.
    if (count && gain > 0.0f) count->frames.fetch_add(mixed, std::memory_order_relaxed);
}

// Reading resets the peak, so each call covers the time since the one before.
float AudioSystem::takeCapturePeak() {
    const float peak = capturePeak_;
    capturePeak_ = 0.0f;
    return peak;
}

void AudioSystem::wantsOutput() {
    // A window backend means a desktop run: it gets sound. Tried once per engine.
    if (triedOpen_ || !engine_) return;
    if (engine_->config().headless && engine_->backend().isHeadless()) return;
    // Set before the attempt, so a failed open is not repeated on each frame.
    triedOpen_ = true;
    openOutput();
}

void AudioSystem::onFrameBegin() {
    wantsOutput();
    // The frame that follows time in the background does not count as played time.
    if (skipNextAdvance_) {
        skipNextAdvance_ = false;
        return;
    }
    // Returning here stops the clocks of all sources, keeping them in step with the held channels.
    if (paused_ || appPaused_) return;
    const float dt = Time::unscaledDeltaTime();
    std::fill(capture_.begin(), capture_.end(), 0.0f);  // a new frame of the headless capture
    // Walks a copy, so a source added or removed meanwhile cannot invalidate the loop.
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->advance(dt);
}

void AudioSystem::onAppPause(bool paused) {
    appPaused_ = paused;
    // Makes the next onFrameBegin() skip its advance, since that frame's delta may include the
    // time spent away.
    if (!paused) skipNextAdvance_ = true;
    if (!open_) return;
    if (paused_ || appPaused_) Mix_Pause(-1);
    else Mix_Resume(-1);
}

}  // namespace cc
