#include "content/RaceLevelSound.h"

#include <string>

#include "game/level/BeepSound.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelAudio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"

namespace cc::content {

using namespace cc::game;

namespace {

// Plays the level's clips on a real source once the clip asset is found; without it the
// level keeps its own timing, so waits on "not playing" behave the same.
class MixerLevelAudio : public LevelAudio {
public:
    void play() override {
        LevelAudio::play();
        if (AudioSource* s = source(); s && (s->clip = Assets::load<AudioClip>(clip.name))) {
            s->loop = loop;
            s->volume = volume;
            s->play();
        }
    }
    void stop() override {
        LevelAudio::stop();
        if (AudioSource* s = source()) s->stop();
    }
    void playOneShot(const LevelClip& c) override {
        LevelAudio::playOneShot(c);
        if (AudioSource* s = source())
            if (auto shot = Assets::load<AudioClip>(c.name)) s->playOneShot(shot);
    }
    bool isPlaying() const override {
        AudioSource* s = getComponent<AudioSource>();
        if (s && s->clip) return s->isPlaying() || LevelAudio::isPlaying();
        return LevelAudio::isPlaying();
    }

private:
    AudioSource* source() {
        AudioSource* s = getComponent<AudioSource>();
        if (!s) {
            s = sceneObject().addComponent<AudioSource>();
            s->playOnAwake = false;
        }
        return s;
    }
};

}  // namespace

void buildRaceLevelSound(DaveDevudiLevelControl& level) {
    auto* voice = SceneObject::create("SpeakerVoice")->addComponent<MixerLevelAudio>();
    auto* ambient = SceneObject::create("AmbientAudio")->addComponent<MixerLevelAudio>();
    auto* horn = SceneObject::create("HornAudio")->addComponent<MixerLevelAudio>();
    SceneObject* beepObj = SceneObject::create("BeepControl");
    beepObj->addComponent<MixerLevelAudio>();
    auto* beep = beepObj->addComponent<BeepSound>();
    beep->CountDownBeep = {"beep", 0.15f};
    beep->TimeOverBeep = {"beep", 0.15f};

    level.SpeakerVoice = voice;
    level.AmbientAudio = ambient;
    level.HornAudio = horn;
    level.BeepControl = beep;
    level.HornSound = {{"horn", 0.6f}};
    level.LooseClip = {{"lose", 1.2f}};
    level.SucessClip = {{"success1", 1.2f}, {"success2", 1.2f}, {"success3", 1.2f}};
    level.Counting = {{"count3", 0.6f}, {"count2", 0.6f}, {"count1", 0.6f}, {"beep_go", 0.6f}, {"count4", 0.6f}};
    level.coinpickupclip = {"coinpick", 0.3f};
    level.maxNumbers = 5;
    for (int i = 0; i < level.maxNumbers; ++i) level.SpeakerVoices.push_back({"voice" + std::to_string(i), 0.8f});
}

}  // namespace cc::content
