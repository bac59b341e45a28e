#include "game/pickups/DaveDevudiTextFeedBack.h"

#include "game/level/LevelText.h"
#include "game/pickups/DaveDevudiTextTranslate.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace cc::game {

void DaveDevudiTextFeedBack::onStart() {
    if (!text) text = getComponent<LevelText>();
    if (!text) text = sceneObject().getComponentInChildren<LevelText>();
    if (text) text->text = TextToType;
    // Copies made during the race are not known to the screen's mirror: show the text directly too.
    if (auto* view = getComponent<ui::Text>()) view->text = TextToType;
    if (lifeTime > 0.0f) destroy(&sceneObject(), lifeTime);
}

}  // namespace cc::game
