/*
 * Keeps a list of steps in the current Slots and calls them in order from the onUpdate() of one
 * runner component. Adding a step makes the runner if none is alive. While a pass is running,
 * removal only marks an entry, and the entry leaves the list when the pass ends, so a step may add
 * or remove steps, its own included.
 */
#include "platform/kits/UpdateManager.h"

#include <algorithm>
#include <deque>

#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"

namespace cc {

namespace {

struct Entry {
    int key = 0;
    const Component* owner = nullptr;  // identity only; `life` says whether it still exists
    Ref<Component> life;
    std::function<void()> step;
    bool removed = false;
};

struct Registry {
    std::deque<Entry> entries;  // references stay valid while steps add entries
    int nextKey = 1;
    bool running = false;
    Ref<UpdateManager> runner;
};

Registry& registry() { return Slots::current().get<Registry>(); }

void ensureRunner(Registry& r) {
    if (r.runner) return;
    SceneObject* obj = SceneObject::create("UpdateManager");
    dontDestroyOnLoad(obj);
    r.runner = obj->addComponent<UpdateManager>();
}

// Erasing during a pass would shift the positions onUpdate() counts on and could destroy the
// function being executed, so the erase waits for the end of the pass.
void markRemoved(Registry& r, const std::function<bool(const Entry&)>& match) {
    for (Entry& e : r.entries)
        if (!e.removed && match(e)) e.removed = true;
    if (!r.running)
        std::erase_if(r.entries, [](const Entry& e) { return e.removed; });
}

}  // namespace

void UpdateManager::add(Component& owner, std::function<void()> step) {
    Registry& r = registry();
    // The owner's older step goes first. The new one joins the end of the list, so registering
    // again also changes its place in the order.
    markRemoved(r, [&](const Entry& e) { return e.owner == &owner; });
    r.entries.push_back({r.nextKey++, &owner, Ref<Component>(&owner), std::move(step)});
    ensureRunner(r);
}

int UpdateManager::addStep(std::function<void()> step) {
    Registry& r = registry();
    const int key = r.nextKey++;
    r.entries.push_back({key, nullptr, {}, std::move(step)});
    ensureRunner(r);
    return key;
}

void UpdateManager::remove(const Component& owner) {
    markRemoved(registry(), [&](const Entry& e) { return e.owner == &owner; });
}

void UpdateManager::removeStep(int key) {
    markRemoved(registry(), [&](const Entry& e) { return e.key == key; });
}

bool UpdateManager::contains(const Component& owner) {
    const Registry& r = registry();
    return std::any_of(r.entries.begin(), r.entries.end(),
                       [&](const Entry& e) { return !e.removed && e.owner == &owner && e.life; });
}

int UpdateManager::count() {
    const Registry& r = registry();
    return static_cast<int>(std::count_if(r.entries.begin(), r.entries.end(), [](const Entry& e) { return !e.removed; }));
}

void UpdateManager::onUpdate() {
    Registry& r = registry();
    if (r.runner.get() != this) return;  // a stray copy of the runner
    r.running = true;
    // Only the steps present when the frame's pass began.
    const size_t n = r.entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (r.entries[i].removed) continue;
        if (r.entries[i].owner) {
            Component* c = r.entries[i].life.get();
            if (!c) {
                r.entries[i].removed = true;
                continue;
            }
            // Skipped but kept: the step resumes once the component is active and enabled again.
            if (!c->isActiveAndEnabled()) continue;
        }
        r.entries[i].step();
    }
    r.running = false;
    // Drops what was marked during the pass, by removals or because the owner was gone.
    std::erase_if(r.entries, [](const Entry& e) { return e.removed; });
}

}  // namespace cc
