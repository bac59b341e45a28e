/*
 * Fetches the VehicleSettings held in the current engine's own slots.
 */
#include "platform/vehicle/VehicleSettings.h"

#include "platform/core/Slots.h"

namespace cc {

VehicleSettings& VehicleSettings::instance() { return Slots::current().get<VehicleSettings>(); }

}  // namespace cc
