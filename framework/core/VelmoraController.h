#pragma once
// Leaves a framework scene (the space-racer run, say) for the scene recorded by
// VelmoraLoadLevel, after a video ad, and keeps the framework points counter of the visit.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {

class SceneObject;

class VelmoraController : public Component {
public:
    bool doNotCheckKeyEscape = false;
    bool setTimeScale = true;
    std::vector<Ref<SceneObject>> deactivateObject;
    std::vector<std::string> destroyObjectName;

    // Resets the points counter once per visit.
    void onCreate() override;

    // Leave: a video ad first when the ad object exists, then the way back.
    void exit();
    // The way back (the ad's answer; its value is ignored).
    void VelmoraVideoAdFinished(bool result);
    void addPoints(int points);
    void setPoints(int points);
};

}  // namespace cc
