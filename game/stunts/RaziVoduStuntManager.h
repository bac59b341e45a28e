#pragma once
// Times the player car's jumps: a landing after more than a second in the air shows the stunt
// banner, gives a second of race time and 20 points per whole second in the air.
#include <string>
#include <vector>

#include "game/level/LevelAudio.h"
#include "game/level/VoiceShuffle.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class DaveDevudiLevelControl;
class LevelText;
class RaceCar;

class RaziVoduStuntManager : public Component {
public:
    Ref<RaceCar> carcontrol;
    Ref<DaveDevudiLevelControl> levelmanager;
    Ref<LevelText> Feedback;
    Ref<SceneObject> StuntUI;
    float airtime = 0.0f;
    bool showing = false;
    Ref<LevelAudio> SpeakerVoice;
    std::vector<LevelClip> SpeakerVoices;
    LevelClip AngryClip;
    int maxNumbers = 0;
    VoiceShuffle voiceShuffle;  // LastRandomVoice, uniqueNumbers, finishedList
    // How long the banner stays up.
    float bannerTime = 3.0f;
    // Points this manager gave for air time in the attempt (the results line reads it).
    int pointsGiven = 0;

    void onStart() override;
    void onUpdate() override;

    void ShowStuntUI(const std::string& type, float sec);
    void PlayRandomVoice();
    void PlayRandomAngryVoice();

    // The banner text for a jump ("+2 sec \nAir").
    static std::string bannerText(const std::string& type, float sec);

private:
    Routine hideBanner();
    // Set by a respawn: the fall that follows is not timed until the car is on its wheels.
    bool afterRespawn_ = false;
    int respawnsSeen_ = 0;
};

}  // namespace cc::game
