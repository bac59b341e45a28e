/*
 * Spins its object about Y at degreesPerSecond, scaled by frame time.
 */
#include "game/menu/CarTurntable.h"

#include "platform/engine/Time.h"

namespace cc::game {

void CarTurntable::onUpdate() { transform().rotate(Vector3(0.0f, degreesPerSecond * Time::deltaTime(), 0.0f)); }

}  // namespace cc::game
