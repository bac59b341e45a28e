#pragma once
// Named sound effects and music of the space-racer scenes. One manager per scene: a second
// one logs an error and stays passive. Effects cut each other off on one source; music plays
// on a looping source and can fade out on real time (pause screens) and come back at once.
// A new play or an unpause stops a fade that is still running, so the music it starts keeps
// its volume.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc {
class AudioClip;
class AudioSource;
}  // namespace cc

namespace cc::spaceracer {

class SoundManager : public Component {
public:
    std::vector<std::shared_ptr<AudioClip>> sounds;
    std::vector<std::shared_ptr<AudioClip>> music;
    Ref<AudioSource> sfxAudio;
    Ref<AudioSource> musicAudio;

    static SoundManager* soundMan();
    static void PlaySfx(const std::string& name);
    static void PlaySfx(const std::shared_ptr<AudioClip>& clip);
    static void PlayMusic(const std::string& name);
    static void PlayInrto(const std::string& name);
    static void PauseMusic(float fadeTime);
    static void UnpauseMusic();

    void onCreate() override;
    void onDestroy() override;

private:
    static SoundManager* active(const char* what);
    void startMusic(const std::string& name);
    Routine fadeOut(float fadeTime);
    RoutineHandle fade_;
    bool passive_ = false;
};

}  // namespace cc::spaceracer
