// The engine's bookkeeping of objects and components, behind SceneObject and Component.
//
// Inner design. Every object is owned by one list in creation order (EngineState::objects);
// destroyed ones leave a hole that is compacted at the end of the frame, when their memory is
// freed. Each component carries its lifecycle in its flags (created, enable called, start
// queued, started, destroyed; and per call list "left at default"). Activation runs the creation
// callback once and the enable callback; a start is queued and run before the component's first
// update, a batch at a time in creation order adjusted by the type's execution order, and only
// then does the component join the call lists (fixed update, update, late update, GUI), each
// kept sorted by execution order. A component that turns out to leave a callback at the default
// marks that bit and is dropped from that list, so the lists only hold real work. Removal from a
// list nulls the entry and compacts after the walk, so lists can change while being walked.
// Destroying is deferred: requests wait in a queue (with their delay) and run at the end of the
// frame, an object's children and components with it.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/detail/EngineState.h"

namespace cc {

using engine_detail::state;

uint32_t& SceneGraph::flags(Component& c) { return c.flags_; }

bool SceneGraph::started(const Component& c) { return c.flags_ & Component::kStarted; }

void SceneGraph::activateComponent(Component* c) {
    if (c->flags_ & Component::kDestroyed) return;
    SceneObject* o = c->owner_;
    if (!(c->flags_ & Component::kCreated)) {
        c->flags_ |= Component::kCreated;
        c->onCreate();
        if (!c->isAlive() || !o->activeInHierarchy()) return;
    }
    if (c->enabled_ && !(c->flags_ & Component::kEnabledCalled)) {
        c->flags_ |= Component::kEnabledCalled;
        c->onEnable();
        if (!c->isAlive()) return;
        registerForStart(c);
    }
}

void SceneGraph::deactivateComponent(Component* c) {
    if (c->flags_ & Component::kEnabledCalled) {
        c->flags_ &= ~Component::kEnabledCalled;
        c->onDisable();
    }
}

void SceneGraph::registerForStart(Component* c) {
    if (c->flags_ & (Component::kStarted | Component::kStartQueued)) return;
    c->flags_ |= Component::kStartQueued;
    state().startQueue.push_back(c);
}

void SceneGraph::forgetStart(Component* c) {
    if (!(c->flags_ & Component::kStartQueued)) return;
    auto& q = state().startQueue;
    std::replace(q.begin(), q.end(), c, static_cast<Component*>(nullptr));
    c->flags_ &= ~Component::kStartQueued;
}

void SceneGraph::runStarts() {
    EngineState& s = state();
    while (!s.startQueue.empty()) {
        std::vector<Component*> batch;
        batch.swap(s.startQueue);
        // Entries of components destroyed since they were queued were cleared to null.
        batch.erase(std::remove(batch.begin(), batch.end(), nullptr), batch.end());
        // Creation order, adjusted by each type's execution order.
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            int oa = a->executionOrder(), ob = b->executionOrder();
            return oa != ob ? oa < ob : a->seq_ < b->seq_;
        });
        for (Component* c : batch) {
            // Entries of components destroyed since they were queued were cleared to null.
            if (!c) continue;
            c->flags_ &= ~Component::kStartQueued;
            if ((c->flags_ & (Component::kStarted | Component::kDestroyed))) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
            c->flags_ |= Component::kStarted;
            addToLists(c);
            c->onStart();
        }
    }
}

void SceneGraph::addToLists(Component* c) {
    EngineState& s = state();
    int order = c->executionOrder();
    for (int i = 0; i < kCallListCount; ++i) {
        if (c->flags_ & skipFlag(static_cast<CallList>(i))) continue;
        compactList(i);
        auto& items = s.lists[static_cast<size_t>(i)].items;
        if (items.empty() || items.back()->executionOrder() <= order) {
            c->listIndex_[i] = static_cast<int32_t>(items.size());
            items.push_back(c);
            continue;
        }
        // Sorted by execution order; ties keep insertion (creation) order.
        auto pos = std::upper_bound(items.begin(), items.end(), order,
                                    [](int o, const Component* x) { return o < x->executionOrder(); });
        size_t idx = static_cast<size_t>(pos - items.begin());
        items.insert(pos, c);
        for (size_t k = idx; k < items.size(); ++k) items[k]->listIndex_[i] = static_cast<int32_t>(k);
    }
}

void SceneGraph::removeFromLists(Component* c) {
    EngineState& s = state();
    for (int i = 0; i < kCallListCount; ++i) {
        int32_t idx = c->listIndex_[i];
        if (idx < 0) continue;
        auto& list = s.lists[static_cast<size_t>(i)];
        if (static_cast<size_t>(idx) < list.items.size() && list.items[static_cast<size_t>(idx)] == c) {
            list.items[static_cast<size_t>(idx)] = nullptr;
            list.hasHoles = true;
        }
        c->listIndex_[i] = -1;
    }
}

void SceneGraph::compactList(int which) {
    auto& list = state().lists[static_cast<size_t>(which)];
    if (!list.hasHoles) return;
    size_t w = 0;
    for (size_t r = 0; r < list.items.size(); ++r) {
        Component* c = list.items[r];
        if (!c) continue;
        c->listIndex_[which] = static_cast<int32_t>(w);
        list.items[w++] = c;
    }
    list.items.resize(w);
    list.hasHoles = false;
}

void SceneGraph::destroyComponentNow(Component* c) {
    if (c->flags_ & Component::kDestroyed) return;
    SceneObject* o = c->owner_;
    deactivateComponent(c);
    c->stopAllRoutines();
    c->flags_ |= Component::kDestroyed;
    if (c->flags_ & Component::kCreated) c->onDestroy();
    removeFromLists(c);
    EngineState& s = state();
    forgetStart(c);
    c->markDestroyed();
    // Freed at the end of the frame: the caller may be one of its own callbacks.
    auto& comps = o->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            s.destroyedComponents.push_back(std::move(*it));
            comps.erase(it);
            break;
        }
}

void SceneGraph::destroyObjectNow(SceneObject* o) {
    if (o->destroying_) return;
    o->destroying_ = true;
    EngineState& s = state();
    // Disable first (children too), then destroy: by the time onDestroy runs, nothing of the
    // hierarchy updates any more.
    bool wasActive = o->activeInHierarchy_;
    o->activeInHierarchy_ = false;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (wasActive) deactivateComponent(c);
        c->stopAllRoutines();
    }
    auto children = o->transform_.children_;
    for (Transform* t : children) destroyObjectNow(&t->sceneObject());
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->flags_ & Component::kDestroyed) continue;
        c->flags_ |= Component::kDestroyed;
        if (c->flags_ & Component::kCreated) c->onDestroy();
        removeFromLists(c);
        forgetStart(c);
        c->markDestroyed();
    }
    Transform& tr = o->transform_;
    if (tr.parent_) {
        auto& sib = tr.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &tr), sib.end());
        tr.parent_ = nullptr;
    }
    tr.markDestroyed();
    o->markDestroyed();
    if (o->objectIndex_ < s.objects.size() && s.objects[o->objectIndex_].get() == o) {
        s.destroyedObjects.push_back(s.objects[o->objectIndex_].release());
        s.objectsHaveHoles = true;
    }
}

void SceneGraph::processDestroys() {
    EngineState& s = state();
    if (s.destroyQueue.empty()) return;
    std::vector<DelayedDestroy> due, later;
    for (auto& d : s.destroyQueue) (d.at <= s.time.time ? due : later).push_back(std::move(d));
    s.destroyQueue = std::move(later);
    for (auto& d : due) {
        Object* t = d.target.get();
        if (!t) continue;
        if (auto* o = dynamic_cast<SceneObject*>(t)) destroyObjectNow(o);
        else if (auto* c = dynamic_cast<Component*>(t)) destroyComponentNow(c);
    }
}

void SceneGraph::compactObjects() {
    EngineState& s = state();
    // Free what was destroyed this frame: objects (and their components) and lone components.
    for (SceneObject* o : s.destroyedObjects) delete o;
    s.destroyedObjects.clear();
    s.destroyedComponents.clear();
    if (!s.objectsHaveHoles) return;
    size_t w = 0;
    for (size_t r = 0; r < s.objects.size(); ++r) {
        if (!s.objects[r]) continue;
        s.objects[r]->objectIndex_ = w;
        if (w != r) s.objects[w] = std::move(s.objects[r]);
        ++w;
    }
    s.objects.resize(w);
    s.objectsHaveHoles = false;
}

void SceneGraph::setSceneHandle(SceneObject& root, int handle) {
    root.sceneHandle_ = handle;
    for (Transform* t : root.transform_.children_) setSceneHandle(t->sceneObject(), handle);
}

SceneObject* SceneGraph::createInactive(std::string name, int handle) {
    EngineState& s = state();
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*s.engine, std::move(name), handle));
    obj->objectIndex_ = s.objects.size();
    SceneObject* raw = obj.get();
    s.objects.push_back(std::move(obj));
    return raw;
}

void SceneGraph::setActiveSelfQuiet(SceneObject& o, bool active) { o.activeSelf_ = active; }

void SceneGraph::copyPose(Transform& dst, const Transform& src) { dst.copyPoseFrom(src); }

void SceneGraph::linkParent(Transform& child, Transform& parent) {
    child.parent_ = &parent;
    parent.children_.push_back(&child);
    child.dirty_ = false;
    child.markDirty();
}

Component* SceneGraph::cloneComponentInto(const Component& src, SceneObject& dst) {
    if (!src.cloner_) {
        Log::error("instantiate: a component of \"" + src.sceneObject().name() + "\" cannot be copied; skipped");
        return nullptr;
    }
    std::unique_ptr<Component> copy = src.cloner_(src);
    Component* raw = copy.get();
    raw->owner_ = &dst;
    raw->engine_ = dst.engine_;
    raw->seq_ = state().nextSeq++;
    dst.components_.push_back(std::move(copy));
    return raw;
}

void SceneGraph::activateTree(SceneObject& root) {
    Transform* p = root.transform_.parent_;
    root.refreshActive(p ? p->sceneObject().activeInHierarchy_ : true);
}

void SceneGraph::destroyScene(int handle) {
    EngineState& s = state();
    // Roots first; each takes its children with it.
    std::vector<SceneObject*> roots;
    for (const auto& o : s.objects)
        if (o && !o->transform_.parent_ &&
            (o->sceneHandle_ == handle || (o->isTemplate() && o->templateScene_ == handle)))
            roots.push_back(o.get());
    for (SceneObject* o : roots)
        if (o->isAlive()) destroyObjectNow(o);
}

void SceneGraph::dispatchAppEvent(const std::function<void(Component&)>& fn) {
    EngineState& s = state();
    std::vector<Ref<Component>> targets;
    for (const auto& o : s.objects) {
        if (!o || !o->isAlive() || !o->activeInHierarchy_) continue;
        for (const auto& c : o->components_)
            if (c->isAlive() && (c->flags_ & Component::kCreated)) targets.emplace_back(c.get());
    }
    for (auto& r : targets)
        if (Component* c = r.get()) fn(*c);
}

}  // namespace cc
