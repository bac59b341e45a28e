/*
 * Creates scene objects, switches them on and off, searches and messages them, copies them and
 * takes requests to destroy them. The engine's single object list owns each one, while the parent
 * and child links between transforms are plain pointers, so searches scan the list and hierarchy
 * work follows the links. Being active is cached per object and pushed down the tree, with
 * component callbacks fired on the way. Copying runs in a fixed order: clone the tree, remap
 * references, link the parent, place, then activate.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <functional>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/EngineState.h"

namespace cc {

using engine_detail::state;

SceneObject::SceneObject(Engine& engine, std::string name, int sceneHandle)
    : Object(std::move(name)), engine_(&engine), transform_(*this), sceneHandle_(sceneHandle) {}

SceneObject::~SceneObject() {
    // Components go before the transform so their destructors may still read it.
    components_.clear();
}

namespace {
// Hands ownership to the engine's list and returns the plain pointer that callers work with.
SceneObject* registerObject(std::unique_ptr<SceneObject> obj) {
    EngineState& s = state();
    SceneObject* raw = obj.get();
    s.objects.push_back(std::move(obj));
    return raw;
}
}  // namespace

// A child takes its parent's scene handle, so a child of a template is itself in the template
// store. Without a parent the object joins the active scene.
SceneObject* SceneObject::create(std::string name, SceneObject* parent) {
    EngineState& s = state();
    int handle = parent ? parent->sceneHandle_ : s.scenes.active.handle;
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*s.engine, std::move(name), handle));
    // Read before registerObject appends, so the size is the slot the object is about to take:
    // with 5 entries already listed, it gets index 5.
    obj->objectIndex_ = s.objects.size();
    SceneObject* raw = registerObject(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&raw->transform_);
        raw->transform_.markDirty();
    }
    // Set directly instead of through refreshActive, because a new object has no components or
    // children to notify yet.
    raw->activeInHierarchy_ = raw->sceneHandle_ != kTemplateStore && raw->activeSelf_ &&
                              (!parent || parent->activeInHierarchy_);
    return raw;
}

SceneObject* SceneObject::createTemplate(std::string name) {
    EngineState& s = state();
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*s.engine, std::move(name), kTemplateStore));
    obj->objectIndex_ = s.objects.size();
    // Records which scene is being built. The value is 0 outside a build, which keeps the template
    // for the engine's life.
    obj->templateScene_ = s.scenes.building;
    return registerObject(std::move(obj));
}

// Out-of-range layers are pulled to the nearest end, so 40 becomes 31 and -3 becomes 0.
void SceneObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

int SceneObject::sceneBuildIndex() const {
    const EngineState& s = engine_->state();
    return sceneHandle_ == s.scenes.active.handle ? s.scenes.active.buildIndex : -1;
}

// Changes only the object's own flag, then recomputes the effective state from the parent; a root
// counts as having an active parent. Under an inactive parent, setActive(true) is remembered but
// fires no callbacks until that parent becomes active.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    refreshActive(p ? p->sceneObject().activeInHierarchy_ : true);
}

// Recomputes the effective state and stops at once when it is unchanged, which prunes the whole
// subtree: descendants depend on this object only through that value. The flag is stored before
// any callback runs, so callbacks already read the new state.
void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && sceneHandle_ != kTemplateStore && !destroying_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Walks by index and rereads the size, since a callback may add components and reallocate the
    // vector.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->isAlive()) continue;
        if (now) SceneGraph::activateComponent(c);
        else {
            SceneGraph::deactivateComponent(c);
            // Routines are stopped after the deactivation callbacks, so any that those callbacks
            // start end too.
            c->stopAllRoutines();
        }
        if (activeInHierarchy_ != now) return;  // a callback flipped us again; it handled the rest
    }
    // Iterates over a copy because callbacks further down may reparent objects and change the
    // child list.
    auto children = transform_.children_;
    for (Transform* c : children)
        if (c->sceneObject().isAlive()) c->sceneObject().refreshActive(activeInHierarchy_);
}

// Takes ownership and fills in the owner, engine and sequence number before activation, since
// activation callbacks may use them. On an inactive object the component just waits for
// refreshActive.
void SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->engine_ = engine_;
    raw->seq_ = state().nextSeq++;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) SceneGraph::activateComponent(raw);
}

// Depth-first search in which the match function does the type test; the type_info argument is not
// used. With firstOnly, a non-empty result is the signal to stop, so callers must pass in an empty
// vector.
void SceneObject::collectComponents(const std::type_info*, bool (*match)(const Component*), bool includeInactive,
                                    bool firstOnly, std::vector<Component*>& out) const {
    // An inactive object hides its whole subtree. Templates are exempt, because they are never
    // active and could otherwise not be searched at all.
    if (!includeInactive && !activeInHierarchy_ && sceneHandle_ != kTemplateStore) return;
    for (const auto& c : components_)
        if (c->isAlive() && match(c.get())) {
            out.push_back(c.get());
            if (firstOnly) return;
        }
    for (Transform* t : transform_.children_) {
        t->sceneObject().collectComponents(nullptr, match, includeInactive, firstOnly, out);
        if (firstOnly && !out.empty()) return;
    }
}

// Counts the components whose receive() returns true. Inactive objects get nothing, but templates
// do.
int SceneObject::sendMessage(const std::string& name, const Value& value, bool requireReceiver) {
    int received = 0;
    if (isAlive() && (activeInHierarchy_ || isTemplate())) {
        // A receiver may add components or destroy this object, so both the size and the object's
        // own state are checked again on each pass.
        for (size_t i = 0; i < components_.size() && isAlive(); ++i) {
            Component* c = components_[i].get();
            if (c->isAlive() && c->receive(name, value)) ++received;
        }
    }
    if (received == 0 && requireReceiver)
        Log::warning("SendMessage " + name + " has no receiver on \"" + this->name() + "\"");
    return received;
}

// Visits this object before its children and skips the subtree of an inactive one. Each inner
// sendMessage is told not to require a receiver, so at most one warning appears for the whole
// tree.
int SceneObject::broadcastMessage(const std::string& name, const Value& value, bool requireReceiver) {
    int received = 0;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (!o.isAlive() || !o.activeInHierarchy_) return;
        received += o.sendMessage(name, value, false);
        auto children = o.transform_.children_;
        for (Transform* t : children) walk(t->sceneObject());
    };
    walk(*this);
    if (received == 0 && requireReceiver)
        Log::warning("BroadcastMessage " + name + " has no receiver on \"" + this->name() + "\"");
    return received;
}

std::vector<SceneObject*> SceneObject::allObjects(bool includeInactive) {
    std::vector<SceneObject*> out;
    // Slots in the list can be null, hence the pointer test before anything else.
    for (const auto& o : state().objects)
        if (o && o->isAlive() && !o->isTemplate() && (includeInactive || o->activeInHierarchy_)) out.push_back(o.get());
    return out;
}

// For "/A/B/C" the leading slash is dropped, "A" is matched against object names and "B/C" is
// looked up below it. A name without a slash matches an active object at any depth, the first in
// list order.
SceneObject* SceneObject::find(std::string_view path) {
    if (path.empty()) return nullptr;
    if (path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& o : state().objects) {
        if (!o || !o->isAlive() || o->isTemplate() || !o->activeInHierarchy_ || o->name() != first) continue;
        if (slash == std::string_view::npos) {
            return o.get();
        }
        if (o->transform_.parent()) continue;  // a path starts at a root
        // A miss here does not end the search: another root of the same name may still contain the
        // rest of the path.
        Transform* t = o->transform_.find(path.substr(slash + 1));
        if (t && t->sceneObject().activeInHierarchy_) return &t->sceneObject();
    }
    return nullptr;
}

SceneObject* SceneObject::findIncludingInactive(std::string_view name) {
    for (const auto& o : state().objects)
        if (o && o->isAlive() && !o->isTemplate() && o->name() == name) return o.get();
    return nullptr;
}

SceneObject* SceneObject::findWithTag(std::string_view tag) {
    for (const auto& o : state().objects)
        if (o && o->isAlive() && !o->isTemplate() && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> SceneObject::findObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (const auto& o : state().objects)
        if (o && o->isAlive() && !o->isTemplate() && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// ---- destroy ----------------------------------------------------------------------------

void destroy(Object* target, float delay) {
    if (!target || !target->isAlive() || !Engine::current()) return;
    EngineState& s = state();
    // -1 marks a request without a delay; zero and negative delays both count as that. Otherwise
    // the due time is in game time, so a delay of 2 at time 10 gives 12.
    double at = delay > 0.0f ? s.time.time + delay : -1.0;
    // Queued as a Ref, which reads null if the target is gone before its turn comes.
    s.destroyQueue.push_back({Ref<Object>(target), at});
}

void destroyImmediate(Object* target) {
    if (!target || !target->isAlive() || !Engine::current()) return;
    if (auto* o = dynamic_cast<SceneObject*>(target)) SceneGraph::destroyObjectNow(o);
    else if (auto* c = dynamic_cast<Component*>(target)) SceneGraph::destroyComponentNow(c);
    else Log::warning("destroy: \"" + target->name() + "\" is neither a scene object nor a component");
}

void dontDestroyOnLoad(SceneObject* obj) {
    if (!obj || !obj->isAlive() || obj->isTemplate()) return;
    // Persistence is applied to the root, since a child could not outlive a parent that is
    // destroyed with its scene.
    SceneObject* root = &obj->transform().root().sceneObject();
    if (root != obj) Log::warning("dontDestroyOnLoad: \"" + obj->name() + "\" is not a root object; keeping its root");
    SceneGraph::setSceneHandle(*root, SceneObject::kPersistent);
}

// ---- instantiate ------------------------------------------------------------------------

namespace {
// Copies one object and then its living descendants, recording each original and its copy in ctx.
// Only the root gets the "(Clone)" suffix. Everything is created inactive, so no creation callback
// sees a half-built tree.
SceneObject* cloneHierarchy(const SceneObject& src, SceneObject* parent, int handle, bool isRoot,
                            detail::CloneContext& ctx) {
    std::string name = isRoot ? src.name() + "(Clone)" : src.name();
    SceneObject* copy = SceneGraph::createInactive(std::move(name), handle);
    copy->setTag(src.tag());
    copy->setLayer(src.layer());
    SceneGraph::setActiveSelfQuiet(*copy, src.activeSelf());
    SceneGraph::copyPose(copy->transform(), src.transform());
    if (parent) SceneGraph::linkParent(copy->transform(), parent->transform());
    ctx.map[&src] = copy;
    // Transforms are mapped as well, because references may point at a transform rather than at
    // its object.
    ctx.map[&src.transform()] = &copy->transform();
    for (const auto& c : src.components()) {
        if (!c->isAlive()) continue;
        Component* made = SceneGraph::cloneComponentInto(*c, *copy);
        if (made) ctx.map[c.get()] = made;
    }
    for (Transform* t : src.transform().children())
        if (t->sceneObject().isAlive()) cloneHierarchy(t->sceneObject(), copy, handle, false, ctx);
    return copy;
}

// The copy of a hierarchy, with references inside it remapped and linked under `parent`, but not
// yet activated: callers place it first, so its creation callbacks see the final pose.
SceneObject* cloneUnder(const SceneObject& original, SceneObject* parent) {
    EngineState& s = state();
    int handle = parent ? parent->sceneHandle() : s.scenes.active.handle;
    detail::CloneContext ctx;
    // The previous context is kept and put back afterwards, so a copy started while another is in
    // progress does not lose the outer one's context.
    detail::CloneContext* outer = detail::t_cloneContext;
    detail::t_cloneContext = &ctx;
    SceneObject* copy = cloneHierarchy(original, nullptr, handle, true, ctx);
    detail::t_cloneContext = outer;
    // Remapping waits until the whole tree exists, since a component may refer to an object that
    // is cloned later than itself.
    ctx.remapAll();
    if (parent) SceneGraph::linkParent(copy->transform(), parent->transform());
    return copy;
}
}  // namespace

SceneObject* instantiate(const SceneObject& original, SceneObject* parent) {
    if (!original.isAlive() || !Engine::current()) return nullptr;
    SceneObject* copy = cloneUnder(original, parent);
    SceneGraph::activateTree(*copy);
    return copy;
}

// The given pose replaces the one copied from the original.
SceneObject* instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
    if (!original.isAlive() || !Engine::current()) return nullptr;
    SceneObject* copy = cloneUnder(original, parent);
    copy->transform().setPosition(position);
    copy->transform().setRotation(rotation);
    SceneGraph::activateTree(*copy);
    return copy;
}

}  // namespace cc
