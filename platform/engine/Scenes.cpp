/*
 * Queues scene loads and carries them out when processSceneLoads runs, replacing the active scene
 * with a newly built one. Immediate requests collapse into the latest, while background loads wait
 * in line and advance a step per call. Both end in activate, which tears down the old scene, runs
 * the new builder and then notifies listeners. The queues, build table, listeners and active scene
 * all live in the shared scene manager state.
 */
#include "platform/engine/Scenes.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/engine/detail/EngineState.h"

namespace cc {

using engine_detail::state;

namespace {
SceneManagerState& sm() { return state().scenes; }

// Searches by the entry's own buildIndex, not by its position in the table, so indices may have
// gaps or come in any order.
const SceneEntry* entryByIndex(int index) {
    for (const auto& e : sm().buildSettings)
        if (e.buildIndex == index) return &e;
    return nullptr;
}

constexpr float kProgressPerFrame = 0.3f;
constexpr float kLowPriorityProgressPerFrame = 0.1f;
constexpr float kHeldProgress = 0.9f;

// The order matters: systems are told while the old objects still exist, the new scene becomes
// active before its builder runs so that created objects get its handle, and listeners come last,
// when those objects are there.
void activate(int buildIndex) {
    EngineState& s = state();
    const SceneEntry* entry = entryByIndex(buildIndex);
    if (!entry) return;
    // Kept as a copy, because the active scene is overwritten below and the changed event still
    // needs the old one.
    SceneInfo from = s.scenes.active;
    // Loops over a copy of the list, so a system that changes the registered set in its callback
    // does not disturb the walk.
    for (EngineSystem* sys : std::vector<EngineSystem*>(s.systems)) sys->onSceneUnloading();
    SceneGraph::destroyScene(from.handle);
    SceneInfo to{s.scenes.nextHandle++, entry->buildIndex, entry->name};
    s.scenes.active = to;
    s.time.levelLoadTime = s.time.time;
    Log::info("Scene loaded: " + to.name + " (" + std::to_string(to.buildIndex) + ")");
    if (entry->build) {
        // While this is set, createTemplate ties new templates to this scene. It goes back to 0
        // after a caught exception too, so later templates are not tied to it.
        s.scenes.building = to.handle;
        try {
            entry->build();
        } catch (const std::exception& e) {
            Log::error("Scene \"" + to.name + "\" could not be built: " + e.what());
            s.engine->requestQuit(2);
        }
        s.scenes.building = 0;
    }
    // Listeners may add or remove listeners: walk a copy, skip ones whose owner is gone.
    auto listeners = s.scenes.listeners;
    // All loaded callbacks run before the first changed callback. A listener added by one of them
    // is not in the copy and first hears of the next load.
    for (auto& l : listeners)
        if (l.loaded && (!l.hasOwner || l.owner)) l.loaded(to);
    for (auto& l : listeners)
        if (l.changed && (!l.hasOwner || l.owner)) l.changed(from, to);
    std::erase_if(s.scenes.listeners, [](const Listener& l) { return l.hasOwner && !l.owner; });
}

// Logs the error itself, so callers only need to return their failure value.
bool checkIndex(int index) {
    if (entryByIndex(index)) return true;
    Log::error("Scene with build index " + std::to_string(index) + " is not in the build settings; not loaded");
    return false;
}

int indexOfName(const std::string& name) {
    for (const auto& e : sm().buildSettings)
        if (e.name == name) return e.buildIndex;
    return -1;
}
}  // namespace

namespace engine_detail {
// Handles at most one immediate and one background load per call; an immediate load leaves the
// background queue in place.
void processSceneLoads() {
    SceneManagerState& m = sm();
    if (!m.immediate.empty()) {
        int index = m.immediate.back().buildIndex;  // the last request of the frame wins
        // Cleared before activating, so a load requested by the new scene's builder stays queued
        // for the next call.
        m.immediate.clear();
        activate(index);
    }
    if (!m.background.empty()) {
        PendingLoad& p = m.background.front();
        AsyncOperation& op = *p.op;
        const float perFrame =
            m.backgroundPriority == ThreadPriority::Low ? kLowPriorityProgressPerFrame : kProgressPerFrame;
        // Starting from 0, the normal step gives 0.3, 0.6 and 0.9, so the third call can activate;
        // at Low it takes nine. A held load stays at 0.9.
        float next = std::min(kHeldProgress, op.progress() + perFrame);
        SceneManagerState::setProgress(op, next);
        // The small tolerance absorbs rounding from the repeated float additions.
        if (next >= kHeldProgress - 1e-6f && op.allowSceneActivation()) {
            // The operation and index are copied out because erasing the entry invalidates p.
            // Erasing first also lets the builder queue further background loads without
            // disturbing this one.
            auto keep = p.op;
            int index = p.buildIndex;
            m.background.erase(m.background.begin());
            activate(index);
            // Reported only after activation, so whoever sees isDone() finds the new scene already
            // built.
            SceneManagerState::setDone(*keep);
        }
    }
}
}  // namespace engine_detail

void Scenes::setBuildSettings(std::vector<SceneEntry> entries) { sm().buildSettings = std::move(entries); }
const std::vector<SceneEntry>& Scenes::buildSettings() { return sm().buildSettings; }
// This is the number of entries, not the highest index plus one: entries with indices 0 and 2 give
// 2.
int Scenes::sceneCountInBuildSettings() { return static_cast<int>(sm().buildSettings.size()); }
std::string Scenes::nameOfBuildIndex(int index) {
    const SceneEntry* e = entryByIndex(index);
    return e ? e->name : std::string();
}
int Scenes::buildIndexOf(const std::string& name) { return indexOfName(name); }

// Only queues the request. True means it was accepted, though a later request before processing
// replaces it.
bool Scenes::load(int buildIndex) {
    if (!checkIndex(buildIndex)) return false;
    sm().immediate.push_back({buildIndex, nullptr});
    return true;
}

// Calls activate directly, so the builder and the listeners have run by the time this returns.
bool Scenes::loadBeforeFirstFrame(int buildIndex) {
    if (state().time.frameCount > 0) return load(buildIndex);
    if (!checkIndex(buildIndex)) return false;
    activate(buildIndex);
    return true;
}

bool Scenes::load(const std::string& name) {
    int index = indexOfName(name);
    if (index < 0) {
        Log::error("Scene \"" + name + "\" is not in the build settings; not loaded");
        return false;
    }
    return load(index);
}

// Returns null for an unknown index. The operation is shared between queue and caller, which lets
// the caller hold or release activation while it waits.
std::shared_ptr<AsyncOperation> Scenes::loadAsync(int buildIndex) {
    if (!checkIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    SceneManagerState::setIndex(*op, buildIndex);
    if (!sm().background.empty())
        Log::warning("A background scene load is already in progress; this one waits behind it");
    sm().background.push_back({buildIndex, op});
    return op;
}

std::shared_ptr<AsyncOperation> Scenes::loadAsync(const std::string& name) {
    int index = indexOfName(name);
    if (index < 0) {
        Log::error("Scene \"" + name + "\" is not in the build settings; not loaded");
        return nullptr;
    }
    return loadAsync(index);
}

bool Scenes::isLoading() { return !sm().immediate.empty() || !sm().background.empty(); }

ThreadPriority Scenes::backgroundLoadingPriority() { return sm().backgroundPriority; }
void Scenes::setBackgroundLoadingPriority(ThreadPriority p) { sm().backgroundPriority = p; }

SceneInfo Scenes::activeScene() { return sm().active; }

void Scenes::moveObjectToActiveScene(SceneObject* obj) {
    if (!obj || !obj->isAlive() || obj->isTemplate()) return;
    // Only roots may move, since a child belongs to the same scene as its parent.
    if (obj->transform().parent()) {
        Log::warning("moveObjectToActiveScene: \"" + obj->name() + "\" is not a root object");
        return;
    }
    SceneGraph::setSceneHandle(*obj, sm().active.handle);
}

int Scenes::addSceneLoadedListener(std::function<void(const SceneInfo&)> fn, Component* owner) {
    int id = sm().nextListenerId++;
    // Ownership is stored as a separate flag because a Ref to a destroyed owner reads null, just
    // like no owner at all. Without it, ownerless listeners would be dropped too.
    sm().listeners.push_back({id, Ref<Component>(owner), owner != nullptr, std::move(fn), nullptr});
    return id;
}

int Scenes::addActiveSceneChangedListener(std::function<void(const SceneInfo&, const SceneInfo&)> fn, Component* owner) {
    // Both kinds of listener draw from one counter, so removeListener needs only the id.
    int id = sm().nextListenerId++;
    sm().listeners.push_back({id, Ref<Component>(owner), owner != nullptr, nullptr, std::move(fn)});
    return id;
}

void Scenes::removeListener(int id) {
    std::erase_if(sm().listeners, [id](const Listener& l) { return l.id == id; });
}

}  // namespace cc
