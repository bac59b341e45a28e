/*
 * Plays clips, found by name, on two sources that the registered manager adds to its own object.
 * The static calls look that manager up in the current Slots, and without one they log a warning
 * and do nothing. The music calls share fade_: a running fade writes the volume every frame and
 * ends by pausing the source, so it must be stopped before anything else takes over the music.
 */
#include "spaceracer/SoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc::spaceracer {

namespace {
struct SoundSlot {
    Ref<SoundManager> instance;
};

// A clip answers to its name without the asset folder ("spaceracer/Pause" is "Pause").
std::shared_ptr<AudioClip> named(const std::vector<std::shared_ptr<AudioClip>>& clips, const std::string& name) {
    // Empty entries are skipped, and the first match wins when two folders hold a clip of the same
    // name.
    for (const auto& c : clips) {
        if (!c) continue;
        const std::string& full = c->name();
        const size_t slash = full.rfind('/');
        if ((slash == std::string::npos ? full : full.substr(slash + 1)) == name) return c;
    }
    return nullptr;
}
}  // namespace

SoundManager* SoundManager::soundMan() { return Slots::current().get<SoundSlot>().instance.get(); }

void SoundManager::onCreate() {
    SoundSlot& slot = Slots::current().get<SoundSlot>();
    // A second manager leaves before it adds any sources, and the first one stays registered.
    if (slot.instance && slot.instance.get() != this) {
        Log::error("More than one SoundManager found in the scene");
        passive_ = true;
        return;
    }
    slot.instance = this;
    auto* sfx = sceneObject().addComponent<AudioSource>();
    sfx->playOnAwake = false;
    auto* mus = sceneObject().addComponent<AudioSource>();
    mus->playOnAwake = false;
    mus->loop = true;
    sfxAudio = sfx;
    musicAudio = mus;
}

void SoundManager::onDestroy() {
    // Only the registered manager clears the slot, so destroying a passive one does not silence
    // the scene.
    if (!passive_ && soundMan() == this) Slots::current().get<SoundSlot>().instance = nullptr;
}

SoundManager* SoundManager::active(const char* /*what*/) {
    SoundManager* m = soundMan();
    if (!m) Log::warning("Attempt to play a sound with no SoundManager in the scene");
    return m;
}

void SoundManager::PlaySfx(const std::string& name) {
    SoundManager* m = active("sfx");
    if (!m) return;
    auto clip = named(m->sounds, name);
    if (!clip) {
        Log::warning("No sound clip found with name " + name);
        return;
    }
    PlaySfx(clip);
}

void SoundManager::PlaySfx(const std::shared_ptr<AudioClip>& clip) {
    SoundManager* m = active("sfx");
    if (!m || !clip || !m->sfxAudio) return;
    m->sfxAudio->clip = clip;
    m->sfxAudio->play();
}

void SoundManager::startMusic(const std::string& name) {
    auto clip = named(music, name);
    // Checked before the fade is stopped, so an unknown name leaves the current music as it is.
    if (!clip) {
        Log::warning("No sound clip found with name " + name);
        return;
    }
    if (fade_.running()) stopRoutine(fade_);
    if (!musicAudio) return;
    musicAudio->clip = clip;
    musicAudio->setTime(0.0f);
    // An earlier fade may have left the volume low.
    musicAudio->volume = 1.0f;
    musicAudio->play();
}

void SoundManager::PlayMusic(const std::string& name) {
    if (SoundManager* m = active("music")) m->startMusic(name);
}

void SoundManager::PlayInrto(const std::string& name) { PlayMusic(name); }

// Fades in a straight line from the current volume: from 1.0 over 2 s, the volume after 0.5 s is
// 0.75. fadeTime is a divisor and must be above zero, which PauseMusic ensures.
Routine SoundManager::fadeOut(float fadeTime) {
    const float start = musicAudio ? musicAudio->volume : 1.0f;
    const float began = Time::realtimeSinceStartup();
    for (;;) {
        const float t = (Time::realtimeSinceStartup() - began) / fadeTime;
        // Tested on every pass, since the source may be gone after a wait.
        if (!musicAudio) co_return;
        if (t >= 1.0f) {
            // The volume stays at its last faded value; startMusic and UnpauseMusic set it back to
            // 1.
            musicAudio->pause();
            co_return;
        }
        musicAudio->volume = (1.0f - t) * start;
        co_await NextFrame{};
    }
}

void SoundManager::PauseMusic(float fadeTime) {
    SoundManager* m = active("music");
    if (!m || !m->musicAudio) return;
    if (m->fade_.running()) m->stopRoutine(m->fade_);
    // Without a fade time, or on an inactive object, the music pauses at once.
    if (fadeTime > 0.0f && m->sceneObject().activeInHierarchy()) m->fade_ = m->startRoutine(m->fadeOut(fadeTime));
    else m->musicAudio->pause();
}

void SoundManager::UnpauseMusic() {
    SoundManager* m = active("music");
    if (!m || !m->musicAudio) return;
    if (m->fade_.running()) m->stopRoutine(m->fade_);
    m->musicAudio->volume = 1.0f;
    m->musicAudio->play();
}

}  // namespace cc::spaceracer
