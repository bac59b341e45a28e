/*
 * A null parent makes the object a root of the scene.
 */
#include "game/props/CarUICanvas.h"

#include "platform/engine/SceneObject.h"

namespace cc::game {

void CarUICanvas::onStart() { transform().setParent(nullptr, true); }

}  // namespace cc::game
