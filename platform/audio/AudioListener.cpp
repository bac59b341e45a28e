/*
 * Forwards the class-level volume and pause to the current AudioSystem, which holds both, so they
 * apply with or without a listener in the scene; the volume is clamped before it is stored.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"

namespace cc {

float AudioListener::volume() { return AudioSystem::get().listenerVolume; }
void AudioListener::setVolume(float v) { AudioSystem::get().listenerVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return AudioSystem::get().listenerPaused(); }
void AudioListener::setPause(bool paused) { AudioSystem::get().setListenerPaused("", paused); }
void AudioListener::setPause(std::string_view owner, bool paused) {
    AudioSystem::get().setListenerPaused(owner, paused);
}

}  // namespace cc
