// The level control's feedback: the coin and point texts, the point pop-up, the voices, the
// ambient sound, the horn and the view switches.
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "platform/core/Random.h"

namespace cc::game {

// Voices do not queue: a clip asked for while another is playing is dropped.
void DaveDevudiLevelControl::playVoice(const LevelClip& clip) {
    if (!SpeakerVoice || !clip.valid()) return;
    if (SpeakerVoice->isPlaying()) return;
    SpeakerVoice->clip = clip;
    SpeakerVoice->loop = false;
    SpeakerVoice->play();
}

void DaveDevudiLevelControl::playRandom(const std::vector<LevelClip>& clips) {
    if (clips.empty()) return;
    playVoice(clips[Random::global().range(0, static_cast<int>(clips.size()))]);
}

void DaveDevudiLevelControl::startAmbient(int choices) {
    if (!AmbientAudio) return;
    AmbientAudio->stop();
    AmbientAudio->volume = 0.3f;
    // The huge length matters because the source reports playing until it has run out; a choice of
    // 3 draws ambientsound0 to ambientsound2.
    AmbientAudio->clip = {"ambientsound" + std::to_string(Random::global().range(0, choices)), 1e9f};
    AmbientAudio->loop = true;
    AmbientAudio->play();
}

void DaveDevudiLevelControl::UpDateCoinFeedBack() {
    if (CoinText)
        CoinText->text = std::to_string(CoinAmount) + " / " + std::to_string(CoinsToComplete) + " Coins";
}

void DaveDevudiLevelControl::UpdatePointsFeedBack() {
    // Also written into PointFeedBack, the object SpawnPoints() copies, so a copy starts with the
    // total from the last call.
    const std::string t = std::to_string(Points) + " Points";
    if (PointFeedBack)
        if (auto* text = PointFeedBack->getComponent<LevelText>()) text->text = t;
    if (PointText) PointText->text = t;
}

void DaveDevudiLevelControl::PointCollect(int amount) {
    Points += amount;
    UpdatePointsFeedBack();
}

void DaveDevudiLevelControl::SpawnPoints(const std::string& type, int points, int multiplier) {
    if (phase_ != RacePhase::Racing) return;
    // The shuffle advances even for a coin, which plays its own clip. The range check below covers
    // -1 for no voices and a maxNumbers larger than the list.
    const int clip = voiceShuffle.next(maxNumbers, Random::global());
    if (SpeakerVoice) {
        if (type == "coin") SpeakerVoice->playOneShot(coinpickupclip);
        else if (clip >= 0 && clip < static_cast<int>(SpeakerVoices.size())) SpeakerVoice->playOneShot(SpeakerVoices[clip]);
    }
    // multiplier scales the award: 50 with 3 adds 150.
    Points += points * multiplier;
    // The previous pop-up is found by its exact name, so renaming the copied object would leave
    // old ones on screen; it goes before the new one so that one shows at a time.
    if (SceneObject* previous = SceneObject::find("TextFeedBack(Clone)")) destroyImmediate(previous);
    if (PointFeedBack && canvas)
        instantiate(*PointFeedBack, canvas->transform().position(), canvas->transform().rotation(), canvas.get());
}

void DaveDevudiLevelControl::DoSpeakerVoice() {
    const int clip = voiceShuffle.next(maxNumbers, Random::global());
    if (SpeakerVoice && clip >= 0 && clip < static_cast<int>(SpeakerVoices.size()))
        SpeakerVoice->playOneShot(SpeakerVoices[clip]);
}

void DaveDevudiLevelControl::Horn() {
    if (HornAudio && !HornSound.empty()) HornAudio->playOneShot(HornSound.front());
}

void DaveDevudiLevelControl::SwitchViewNormal() {
    // RaceCar itself has no such method; the message is for other components on its object.
    if (currentCar) currentCar->sceneObject().sendMessage("SwitchViewNormal");
}

void DaveDevudiLevelControl::SwitchViewFps() {
    if (currentCar) currentCar->sceneObject().sendMessage("SwitchViewFps");
}

}  // namespace cc::game
