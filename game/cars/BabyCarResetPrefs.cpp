/*
 * Overwrites the stored "steering" text with an empty one at start.
 */
#include "game/cars/BabyCarResetPrefs.h"

#include "platform/engine/Prefs.h"

namespace cc::game {

void BabyCarResetPrefs::onStart() { Prefs::setString("steering", ""); }

}  // namespace cc::game
