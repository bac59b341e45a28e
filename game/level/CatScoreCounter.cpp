/*
 * A routine moves the score in a straight line from its current value to the target, rewriting the
 * text each frame.
 */
#include "game/level/CatScoreCounter.h"

#include "platform/engine/Time.h"

namespace cc::game {

void CatScoreCounter::CountToScore(int target, const std::string& ending, LevelText* uitext, const std::string& type) {
    startRoutine(CountTo(target, ending, Ref<LevelText>(uitext), type));
}

// The strings and the Ref come by value because the routine lives on after the call that started
// it.
Routine CatScoreCounter::CountTo(int target, std::string ending, Ref<LevelText> uitext, std::string type) {
    counting_ = true;
    ui_text = uitext;
    const int start = score;
    LevelAudio* source = getComponent<LevelAudio>();
    if (!CountAudio && source) CountAudio = source;
    if (type == "sound" && CountAudio && !CountAudio->isPlaying()) {
        CountAudio->clip = ClipToPlay;
        CountAudio->loop = true;
        CountAudio->play();
    }
    float t = 0.0f;
    for (;;) {
        t += Time::deltaTime();
        if (t >= duration) break;
        float k = duration > 0.0f ? t / duration : 1.0f;
        // From 0 to 10 over 0.5 seconds, t = 0.25 shows 5; the cast drops fractions.
        score = static_cast<int>(static_cast<float>(start) + (static_cast<float>(target - start)) * k);
        if (ui_text) ui_text->text = std::to_string(score) + ending;
        co_await NextFrame{};
    }
    // The loop ends before k reaches 1, so the exact target is written here.
    score = target;
    if (ui_text) ui_text->text = std::to_string(score) + ending;
    if (type == "sound" && CountAudio) CountAudio->stop();
    counting_ = false;
}

}  // namespace cc::game
