/*
 * Plays named clips through an AudioSource on the same object, adding one when first needed. It
 * also keeps its own end time from the clip's stated length, so isPlaying() holds for that long
 * even if the asset did not load.
 */
#include "game/level/LevelAudio.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc::game {

AudioSource* LevelAudio::source() {
    AudioSource* s = getComponent<AudioSource>();
    if (!s) {
        s = sceneObject().addComponent<AudioSource>();
        s->playOnAwake = false;
    }
    return s;
}

void LevelAudio::play() {
    if (!clip.valid()) return;
    // A loop has no end of its own, so its end time lies out of reach until stop() or a later
    // play() replaces it.
    endsAt_ = loop ? 1e300 : Time::realtimeAsDouble() + clip.length;
    ++playCount;
    lastPlayed = clip.name;
    AudioSource* s = source();
    s->clip = Assets::load<AudioClip>(clip.name);
    s->loop = loop;
    s->volume = volume;
    // Without the stop, a clip that fails to load would leave the previous one sounding.
    if (s->clip) s->play();
    else s->stop();
}

void LevelAudio::stop() {
    endsAt_ = -1.0;
    // Looks the source up directly, since source() would add one just to stop it.
    if (AudioSource* s = getComponent<AudioSource>()) s->stop();
}

void LevelAudio::playOneShot(const LevelClip& c) {
    if (!c.valid()) return;
    // A one-shot overlaps the current clip; the source counts as playing until both end.
    endsAt_ = std::max(endsAt_, Time::realtimeAsDouble() + c.length);
    ++playCount;
    lastPlayed = c.name;
    AudioSource* s = source();
    s->volume = volume;
    if (auto shot = Assets::load<AudioClip>(c.name)) s->playOneShot(shot);
}

bool LevelAudio::isPlaying() const {
    const AudioSource* s = getComponent<AudioSource>();
    return (s && s->isPlaying()) || Time::realtimeAsDouble() < endsAt_;
}

}  // namespace cc::game
