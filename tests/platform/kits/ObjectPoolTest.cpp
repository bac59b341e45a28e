/*
 * Checks how the object pool reuses copies of a template across spawn, despawn, prewarm and scene
 * changes. Each test builds a "Block" template carrying a Marker, spawns copies under a pool name,
 * and compares pointers, active state and counts. Reuse shows up as the same pointer coming back,
 * with the Marker's counters carried over from its earlier use.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/kits/ObjectPool.h"

using namespace cc;

namespace {
// Counts the pool's messages and its own creations.
class Marker : public Component {
public:
    int spawned = 0;
    int despawned = 0;
    // Subscribes by message name, so the counters move only when the pool sends exactly these
    // strings.
    Marker() {
        on("OnSpawned", &Marker::onSpawned);
        on("OnDespawned", &Marker::onDespawned);
    }
    void onSpawned() { ++spawned; }
    void onDespawned() { ++despawned; }
};

SceneObject* blockTemplate() {
    SceneObject* t = SceneObject::createTemplate("Block");
    t->addComponent<Marker>();
    SceneObject* child = SceneObject::create("Obstacle", t);
    // The offset of 1 lets a test check that a copy's child moves along with it.
    child->transform().setLocalPosition(Vector3(0, 1, 0));
    return t;
}

// Matches the exact name, so "Block(Clone)" leaves out the template "Block". Unspawned copies
// count too, which the prewarm test relies on.
int liveObjectsNamed(const std::string& name) {
    int n = 0;
    for (SceneObject* o : SceneObject::allObjects(true))
        if (o->name() == name) ++n;
    return n;
}
}  // namespace

TEST(ObjectPool, ReturnedCopiesAreReusedPlacedAndWokenAgain) {
    Harness h;
    SceneObject* t = blockTemplate();
    SceneObject* road = SceneObject::create("Road");
    SceneObject* a = ObjectPool::spawn("Blocks", *t, Vector3(0, 0, 64), Quat::identity(), road);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().parent(), &road->transform());
    EXPECT_TRUE(ObjectPool::isSpawned(a));

    EXPECT_TRUE(ObjectPool::despawn(a));
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_NE(a->transform().parent(), &road->transform());  // detached from what it stood on
    EXPECT_FALSE(ObjectPool::isSpawned(a));

    SceneObject* again = ObjectPool::spawn("Blocks", *t, Vector3(64, 0, 128), Quat::identity());
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_FLOAT_EQ(again->transform().position().x, 64.0f);
    // The copy is placed at y 0 and the child sits 1 above it, so its world y is 1.
    EXPECT_FLOAT_EQ(again->transform().find("Obstacle")->position().y, 1.0f);
    // Two spawns and one despawn on a single Marker: the copy was woken again, not rebuilt.
    EXPECT_EQ(again->getComponent<Marker>()->spawned, 2);
    EXPECT_EQ(again->getComponent<Marker>()->despawned, 1);
    EXPECT_EQ(liveObjectsNamed("Block(Clone)"), 1);
}

TEST(ObjectPool, ASecondReturnIsHarmlessAndNeverHandsOneCopyOutTwice) {
    Harness h;
    SceneObject* t = blockTemplate();
    SceneObject* a = ObjectPool::spawn("Blocks", *t, Vector3(0), Quat::identity());
    EXPECT_TRUE(ObjectPool::despawn(a));
    // The copy is already free, so the call returns false and sends no second message.
    EXPECT_FALSE(ObjectPool::despawn(a));
    EXPECT_EQ(a->getComponent<Marker>()->despawned, 1);

    // Had the second return listed the copy as free twice, these two spawns would hand out the
    // same pointer.
    SceneObject* first = ObjectPool::spawn("Blocks", *t, Vector3(0), Quat::identity());
    SceneObject* second = ObjectPool::spawn("Blocks", *t, Vector3(0), Quat::identity());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_TRUE(second->activeInHierarchy());

    // An object no pool made is left alone.
    SceneObject* stranger = SceneObject::create("Stranger");
    EXPECT_FALSE(ObjectPool::despawn(stranger));
    EXPECT_TRUE(stranger->activeInHierarchy());
    EXPECT_FALSE(ObjectPool::despawn(nullptr));
}

TEST(ObjectPool, AStaleGenerationDoesNotReturnACopySpawnedAgain) {
    Harness h;
    SceneObject* t = blockTemplate();
    SceneObject* ring = ObjectPool::spawn("Rings", *t, Vector3(0), Quat::identity());
    // The pointer stays the same when a copy is reused, so the generation is what tells one use
    // from the next.
    const uint64_t seen = ObjectPool::generation(ring);
    ASSERT_TRUE(ObjectPool::despawn(ring));
    SceneObject* reused = ObjectPool::spawn("Rings", *t, Vector3(0), Quat::identity());
    ASSERT_EQ(reused, ring);
    // The generation was read before the copy was returned and spawned again, so this late return
    // is refused and the ring stays active.
    EXPECT_FALSE(ObjectPool::despawn(ring, seen));
    EXPECT_TRUE(ring->activeInHierarchy());
    EXPECT_TRUE(ObjectPool::despawn(ring, ObjectPool::generation(ring)));
}

TEST(ObjectPool, PrewarmMakesFreeCopiesThatSpawnsTakeFirst) {
    Harness h;
    SceneObject* t = blockTemplate();
    ObjectPool::prewarm("Blocks", *t, 3);
    EXPECT_EQ(ObjectPool::freeCount("Blocks"), 3);
    EXPECT_EQ(liveObjectsNamed("Block(Clone)"), 3);
    // The number is a total to reach, not an amount to add. With 3 free copies a request for 2
    // makes none, and the live count below is still 3.
    ObjectPool::prewarm("Blocks", *t, 2);  // holds enough already
    // A set drops repeated pointers, so a size of 3 means three different copies.
    std::set<SceneObject*> got;
    for (int i = 0; i < 3; ++i) got.insert(ObjectPool::spawn("Blocks", *t, Vector3(0), Quat::identity()));
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(liveObjectsNamed("Block(Clone)"), 3);
    EXPECT_EQ(ObjectPool::spawnedCount("Blocks"), 3);
    EXPECT_EQ(ObjectPool::freeCount("Blocks"), 0);
}

TEST(ObjectPool, CopiesThatDiedWithTheirSceneAreForgotten) {
    Harness h;
    Scenes::setBuildSettings({{0, "A", [] {}}, {1, "B", [] {}}});
    Scenes::load(0);
    h.step();
    // Built outside any scene builder, the template outlives the load of scene 1 and can still be
    // spawned from afterwards.
    SceneObject* t = blockTemplate();
    SceneObject* a = ObjectPool::spawn("Blocks", *t, Vector3(0), Quat::identity());
    ObjectPool::despawn(a);
    ObjectPool::spawn("Blocks", *t, Vector3(0), Quat::identity());
    Scenes::load(1);
    h.step();
    // The spawned copy was destroyed with scene 0, so it counts neither as spawned nor as free,
    // and the next spawn must give a live object rather than the dead one.
    EXPECT_EQ(ObjectPool::spawnedCount("Blocks"), 0);
    EXPECT_EQ(ObjectPool::freeCount("Blocks"), 0);
    SceneObject* b = ObjectPool::spawn("Blocks", *t, Vector3(0), Quat::identity());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->activeInHierarchy());
}
