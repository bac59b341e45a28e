/*
 * Creates the level's audio objects in the scene and hands their components to the controller,
 * then fills the controller's clip fields with pairs of a clip name and a number. Nothing is
 * played or loaded here. The level keeps the pointers.
 */
#include "content/RaceLevelSound.h"

#include <string>

#include "game/level/BeepSound.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelAudio.h"
#include "platform/engine/SceneObject.h"

namespace cc::content {

using namespace cc::game;

void buildRaceLevelSound(DaveDevudiLevelControl& level) {
    auto* voice = SceneObject::create("SpeakerVoice")->addComponent<LevelAudio>();
    auto* ambient = SceneObject::create("AmbientAudio")->addComponent<LevelAudio>();
    auto* horn = SceneObject::create("HornAudio")->addComponent<LevelAudio>();
    SceneObject* beepObj = SceneObject::create("BeepControl");
    beepObj->addComponent<LevelAudio>();
    auto* beep = beepObj->addComponent<BeepSound>();
    beep->CountDownBeep = {"beep", 0.15f};
    beep->TimeOverBeep = {"beep", 0.15f};

    level.SpeakerVoice = voice;
    level.AmbientAudio = ambient;
    level.HornAudio = horn;
    level.BeepControl = beep;
    // Plain assignment replaces what these clip lists held before.
    level.HornSound = {{"horn", 0.6f}};
    level.LooseClip = {{"lose", 1.2f}};
    level.SucessClip = {{"success1", 1.2f}, {"success2", 1.2f}, {"success3", 1.2f}};
    // Position matters more than name here: "beep_go" is at index 3 and "count4" comes after it,
    // at index 4.
    level.Counting = {{"count3", 0.6f}, {"count2", 0.6f}, {"count1", 0.6f}, {"beep_go", 0.6f}, {"count4", 0.6f}};
    level.coinpickupclip = {"coinpick", 0.3f};
    level.maxNumbers = 5;
    // Needs maxNumbers set first; 5 gives "voice0" to "voice4". These are appended, so a second
    // call on the same level would leave ten.
    for (int i = 0; i < level.maxNumbers; ++i) level.SpeakerVoices.push_back({"voice" + std::to_string(i), 0.8f});
}

}  // namespace cc::content
