/*
 * Stores "steeringwheel" under the "steering" preference each time the component starts.
 */
#include "game/cars/SetSteering.h"

#include "platform/engine/Prefs.h"

namespace cc::game {

void SetSteering::onStart() { Prefs::setString("steering", "steeringwheel"); }

}  // namespace cc::game
