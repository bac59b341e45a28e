/*
 * Keeps the checkpoint list and the index of the one to reach next.
 */
#include "game/pickups/WayPointManager.h"

#include "platform/engine/SceneObject.h"

namespace cc::game {

void WayPointManager::onStart() {
    currentcheckpoint = 0;
    TrackEnd = SceneObject::find("trackend");
    // Appended last, because PassCheckpoint counts back from the list's end.
    if (TrackEnd) CheckPoints.push_back(TrackEnd);
}

SceneObject* WayPointManager::current() const {
    if (currentcheckpoint < 0 || currentcheckpoint >= static_cast<int>(CheckPoints.size())) return nullptr;
    return CheckPoints[static_cast<size_t>(currentcheckpoint)].get();
}

}  // namespace cc::game
