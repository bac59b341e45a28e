/*
 * Builds a row of eight objects turning at different speeds under one root, whose clock logs the
 * elapsed seconds and the object count. Together they exercise per-frame updates, start calls and
 * timed routines.
 */
#include "content/DemoScene.h"

#include "platform/core/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc::content {

namespace {
class Spinner : public Component {
public:
    float degreesPerSecond = 90.0f;
    void onUpdate() override { transform().rotate(Vector3(0, degreesPerSecond * Time::deltaTime(), 0)); }
};

class DemoClock : public Component {
public:
    void onStart() override { startRoutine(tick()); }

private:
    // Waits before logging, so the first line reads 1 s. The loop has no end; the wait hands
    // control back to the engine on each pass.
    Routine tick() {
        for (int second = 1;; ++second) {
            co_await Seconds{1.0f};
            Log::info("Demo: " + std::to_string(second) + " s, " + std::to_string(SceneObject::allObjects().size()) +
                      " objects");
        }
    }
};
}  // namespace

void buildDemoScene() {
    SceneObject* root = SceneObject::create("Demo");
    root->addComponent<DemoClock>();
    for (int i = 0; i < 8; ++i) {
        SceneObject* o = SceneObject::create("Spinner " + std::to_string(i), root);
        o->transform().setLocalPosition(Vector3(static_cast<float>(i) * 2.0f, 0, 0));
        // Speeds rise from 30 to 240 degrees per second, so the last object makes a full turn in
        // 1.5 seconds.
        o->addComponent<Spinner>()->degreesPerSecond = 30.0f * static_cast<float>(i + 1);
    }
}

}  // namespace cc::content
