#include "game/pickups/LerpTransform.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc::game {

void LerpTransform::onUpdate() {
    if (EndTransform) EndPosition = EndTransform->transform().position();
    // Always from the start: a fast speed pins the object on the end.
    if (lerp) transform().setPosition(Vec::lerp(StartPosition, EndPosition, LerpSpeed * Time::deltaTime()));
}

}  // namespace cc::game
