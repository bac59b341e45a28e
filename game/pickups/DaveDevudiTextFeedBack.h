#pragma once
// The flying text itself: shows its text when it starts and removes itself after a short life.
#include <string>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class LevelText;
class DaveDevudiTextTranslate;

class DaveDevudiTextFeedBack : public Component {
public:
    std::string TextToType;
    Ref<LevelText> text;
    Ref<DaveDevudiTextTranslate> MoveScript;
    // Seconds the copy lives; long enough to reach its counter at the glide speed.
    float lifeTime = 1.0f;

    void onStart() override;
};

}  // namespace cc::game
