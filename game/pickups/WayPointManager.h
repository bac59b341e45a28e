#pragma once
// The ordered checkpoints of a level ("CheckpointManager"); the track end joins the list at start.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class WayPointManager : public Component {
public:
    std::vector<Ref<SceneObject>> CheckPoints;
    int currentcheckpoint = 0;
    Ref<SceneObject> TrackEnd;

    // Runs before the car's coin manager reads the first checkpoint.
    int executionOrder() const override { return -20; }
    void onStart() override;
    // The current checkpoint, or null when the list is empty.
    SceneObject* current() const;
};

}  // namespace cc::game
