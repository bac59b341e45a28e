#pragma once
// Counts a number up on a text over `duration` seconds, optionally with a counting sound.
#include <string>

#include "game/level/LevelAudio.h"
#include "game/level/LevelText.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class CatScoreCounter : public Component {
public:
    float duration = 0.5f;
    int score = 0;
    Ref<LevelText> ui_text;
    Ref<LevelAudio> CountAudio;
    LevelClip ClipToPlay{"countsound", 1.0f};

    // type "sound" plays the counting sound while it counts.
    Routine CountTo(int target, std::string ending, Ref<LevelText> uitext, std::string type);
    void CountToScore(int target, const std::string& ending, LevelText* uitext, const std::string& type);

    bool counting() const { return counting_; }

private:
    bool counting_ = false;
};

}  // namespace cc::game
