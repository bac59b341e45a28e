#pragma once
// Calls registered steps once per frame, in the engine's update phase, in registration order.
// A step belongs to an owner: a component's step runs only while it is active and enabled and
// is dropped once the component is gone; a step without an owner runs until removed. Steps
// added during a frame first run in the next frame; a step removed during a frame does not run
// again, not even later in that frame. Registering an owner twice keeps one step (the newer).
//
//   void onEnable() override { UpdateManager::add(*this, [this] { UpdateMe(); }); }
//   void onDisable() override { UpdateManager::remove(*this); }
//
// The steps run from one persistent object "UpdateManager", made when the first step is added.
#include <functional>

#include "platform/engine/Component.h"

namespace cc {

class UpdateManager : public Component {
public:
    static void add(Component& owner, std::function<void()> step);
    // A step that belongs to no component; the returned key removes it.
    static int addStep(std::function<void()> step);
    static void remove(const Component& owner);
    static void removeStep(int key);
    static bool contains(const Component& owner);
    // Steps still registered (owners that died are counted until the next frame drops them).
    static int count();

    // The step runs before the race's own components (execution order -100).
    int executionOrder() const override { return -100; }
    void onUpdate() override;
};

}  // namespace cc
