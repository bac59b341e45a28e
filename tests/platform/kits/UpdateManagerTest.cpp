/*
 * Checks when UpdateManager calls registered steps as their owners are switched off, destroyed,
 * added or removed. Each Stepper registers a lambda on creation that writes its object's name to a
 * shared log, so after a frame the log shows who ran and in what order. Clearing the log between
 * frames isolates the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/kits/UpdateManager.h"

using namespace cc;

namespace {
// Registers itself once and never unregisters: the manager alone decides when it runs.
class Stepper : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void()> extra;
    void onCreate() override {
        UpdateManager::add(*this, [this] {
            log->push_back(sceneObject().name());
            if (extra) extra();
        });
    }
};

Stepper* stepper(const std::string& name, std::vector<std::string>& log) {
    SceneObject* o = SceneObject::create(name);
    auto* s = o->addComponent<Stepper>();
    s->log = &log;  // read when the step runs
    return s;
}
}  // namespace

TEST(UpdateManager, CallsEachLiveStepOncePerFrameInOrderAndDropsTheDead) {
    // Made before the Harness and so destroyed after it, as the steppers keep a raw pointer to it.
    std::vector<std::string> log;
    Harness h;
    Stepper* a = stepper("a", log);
    Stepper* b = stepper("b", log);
    stepper("c", log);
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

    log.clear();
    b->sceneObject().setActive(false);
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));

    log.clear();
    b->sceneObject().setActive(true);  // keeps its place
    destroy(&a->sceneObject());
    h.step();  // a is destroyed at the end of this frame
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "b", "c"}));
    EXPECT_EQ(UpdateManager::count(), 2);
}

TEST(UpdateManager, ChangesDuringAFrameTakeEffectAtOnceForRemovalsAndNextFrameForAdditions) {
    std::vector<std::string> log;
    Harness h;
    Stepper* first = stepper("first", log);
    Stepper* second = stepper("second", log);
    Stepper* late = nullptr;
    first->extra = [&] {
        // extra runs in every frame, so the guard keeps it to one late object, while the remove is
        // repeated on a step already gone. second comes after first in the order, which is why its
        // removal shows in this same frame.
        if (!late) late = stepper("late", log);  // made during the pass
        UpdateManager::remove(*second);
    };
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));

    int calls = 0;
    const int key = UpdateManager::addStep([&] { ++calls; });
    h.step(3);
    UpdateManager::removeStep(key);
    h.step(2);
    EXPECT_EQ(calls, 3);
}
