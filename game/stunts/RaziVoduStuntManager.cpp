/*
 * Times how long the car is off its wheels and pays for it on landing. Each update first rules out
 * respawns, then a race not yet started or a banner still up, and only then adds to the air time
 * or settles it. The reward goes to the level controller, while pointsGiven keeps this component's
 * own share.
 */
#include "game/stunts/RaziVoduStuntManager.h"

#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc::game {

void RaziVoduStuntManager::onStart() {
    if (StuntUI) StuntUI->setActive(false);
    // The last clip of the list is kept for other uses and never drawn.
    maxNumbers = static_cast<int>(SpeakerVoices.size()) - 1;
    // An empty list makes maxNumbers -1, so it is raised to 0 here; PlayRandomVoice stays silent
    // for both values.
    voiceShuffle.build(std::max(maxNumbers, 0), Random::global());
}

void RaziVoduStuntManager::onUpdate() {
    if (!levelmanager || !carcontrol) return;
    // A respawn restarts the air time, as the level's own: Reset's drop and the sea pay nothing.
    if (levelmanager->respawning || levelmanager->respawns != respawnsSeen_) {
        // Comparing the count also catches a respawn that began and ended between two updates.
        respawnsSeen_ = levelmanager->respawns;
        afterRespawn_ = true;
        airtime = 0.0f;
        return;
    }
    if (afterRespawn_) {
        // The update that finds the wheels down still returns, so timing resumes with the next
        // one.
        if (carcontrol->grounded) afterRespawn_ = false;
        return;
    }
    // Air time stands still while the banner shows; a jump begun meanwhile is timed only from the
    // moment the banner goes.
    if (!levelmanager->GameStartet || showing) return;
    if (!carcontrol->grounded) {
        airtime += Time::deltaTime();
        return;
    }
    if (airtime > 1.0f) {
        ShowStuntUI("Air", airtime);
        levelmanager->airtime += airtime;
        // The cast drops the fraction: 2.9 seconds pay 2 * 20 = 40 points, while the banner rounds
        // to 3.
        levelmanager->Points += static_cast<int>(airtime) * 20;
        pointsGiven += static_cast<int>(airtime) * 20;
        levelmanager->UpdatePointsFeedBack();
    }
    airtime = 0.0f;
}

std::string RaziVoduStuntManager::bannerText(const std::string& type, float sec) {
    return "+" + std::to_string(Mathf::RoundToInt(sec)) + " sec \n" + type;
}

void RaziVoduStuntManager::ShowStuntUI(const std::string& type, float sec) {
    PlayRandomVoice();
    showing = true;
    if (Feedback) Feedback->text = bannerText(type, sec);
    // One second of race time, however long the jump was.
    if (levelmanager) levelmanager->GameTime += 1.0f;
    if (StuntUI) StuntUI->setActive(true);
    startRoutine(hideBanner());
}

// Clearing the flag lets onUpdate time jumps again, so it must happen even when there is no
// StuntUI to hide.
Routine RaziVoduStuntManager::hideBanner() {
    co_await Seconds{bannerTime};
    showing = false;
    if (StuntUI) StuntUI->setActive(false);
}

void RaziVoduStuntManager::PlayRandomVoice() {
    if (!SpeakerVoice || maxNumbers <= 0) return;
    const int i = voiceShuffle.next(maxNumbers, Random::global());
    if (i >= 0 && i < static_cast<int>(SpeakerVoices.size())) SpeakerVoice->playOneShot(SpeakerVoices[static_cast<size_t>(i)]);
}

// Does not restart a speaker that is already playing.
void RaziVoduStuntManager::PlayRandomAngryVoice() {
    if (!SpeakerVoice || !AngryClip.valid()) return;
    SpeakerVoice->clip = AngryClip;
    if (!SpeakerVoice->isPlaying()) SpeakerVoice->play();
}

}  // namespace cc::game
