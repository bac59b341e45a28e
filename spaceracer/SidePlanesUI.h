#pragma once
// Side panels beside a portrait-designed screen: one per app, kept across scene loads. In the
// scenes listed in ActivatesOnLevel its first two children show, when the screen is landscape.
#include <vector>

#include "platform/engine/Component.h"

namespace cc::spaceracer {

class SidePlanesUI : public Component {
public:
    std::vector<int> ActivatesOnLevel;
    bool DoNotDestroy = true;
    bool ActivatePlanes = false;
    bool OnDebug = false;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void sceneChanged(int index);
    bool duplicate_ = false;
};

// On a text: shows the framework's points of the visit ("Points: N") once, then clears them.
class ReadPoints : public Component {
public:
    void onStart() override;
};

}  // namespace cc::spaceracer
