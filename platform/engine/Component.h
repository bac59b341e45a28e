#pragma once
// Base of every behaviour. The engine calls the lifecycle callbacks in a fixed order:
// onCreate (once, when the object is first active), onEnable, onStart (before the first
// update), then every frame onFixedUpdate (per fixed step), onUpdate, onLateUpdate, onGui
// (per GUI pass), and onDisable / onDestroy at the end. Application events (pause, focus,
// quit) and contacts reach every component of an active object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/engine/Routine.h"

namespace cc {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Engine;

class Component : public Object {
public:
    Component();
    // Copies (instantiate) take the fields and the enabled flag, never the owner or routines.
    Component(const Component& other);
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    // Start order and update order: lower first; equal values keep creation order.
    virtual int executionOrder() const { return 0; }

    template <class T>
    T* getComponent() const;

    // Routines run on this component and stop when it is destroyed or its object deactivated.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // By-name messages this component answers. Registered handlers are copied with the component.
    template <class C>
    void on(std::string name, void (C::*fn)());
    template <class C>
    void on(std::string name, void (C::*fn)(const Value&));
    template <class C, class A>
    void on(std::string name, void (C::*fn)(A));
    // Calls every handler of `name` on this component; false when it has none.
    bool receive(const std::string& name, const Value& value);
    bool answers(const std::string& name) const;

    // Lifecycle. Defaults do nothing; the per-frame defaults tell the engine the type does not
    // need that callback, so it stops calling it.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() { flags_ |= kNoFixedUpdate; }
    virtual void onUpdate() { flags_ |= kNoUpdate; }
    virtual void onLateUpdate() { flags_ |= kNoLateUpdate; }
    virtual void onGui() { flags_ |= kNoGui; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onAppFocus(bool /*focused*/) {}
    virtual void onAppQuit() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*c*/) {}
    virtual void onCollisionStay(const Collision& /*c*/) {}
    virtual void onCollisionExit(const Collision& /*c*/) {}

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

private:
    friend class SceneObject;
    friend class Engine;
    friend class SceneGraph;
    using Handler = std::function<void(Component&, const Value&)>;
    void addHandler(std::string name, Handler h);

    enum : uint32_t {
        kNoFixedUpdate = 1u << 0,
        kNoUpdate = 1u << 1,
        kNoLateUpdate = 1u << 2,
        kNoGui = 1u << 3,
        kCreated = 1u << 8,
        kStarted = 1u << 9,
        kStartQueued = 1u << 10,
        kDestroyed = 1u << 11,
        kEnabledCalled = 1u << 12,  // onEnable ran and onDisable has not
    };

    SceneObject* owner_ = nullptr;
    Engine* engine_ = nullptr;
    bool enabled_ = true;
    uint32_t flags_ = 0;
    uint64_t seq_ = 0;        // creation order
    int32_t listIndex_[4] = {-1, -1, -1, -1};
    Cloner cloner_ = nullptr;
    std::vector<std::pair<std::string, Handler>> handlers_;
    std::vector<std::shared_ptr<RoutineControl>> routines_;
};

namespace detail {
template <class A>
auto valueAs(const Value& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return v.asBool();
    else if constexpr (std::is_same_v<D, int>) return v.asInt();
    else if constexpr (std::is_same_v<D, float>) return v.asFloat();
    else if constexpr (std::is_same_v<D, std::string>) return v.asString();
    else if constexpr (std::is_pointer_v<D>) return v.as<std::remove_pointer_t<D>>();
    else static_assert(sizeof(D) == 0, "unsupported message argument type");
}
}  // namespace detail

template <class C>
void Component::on(std::string name, void (C::*fn)()) {
    addHandler(std::move(name), [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); });
}
template <class C>
void Component::on(std::string name, void (C::*fn)(const Value&)) {
    addHandler(std::move(name), [fn](Component& c, const Value& v) { (static_cast<C&>(c).*fn)(v); });
}
template <class C, class A>
void Component::on(std::string name, void (C::*fn)(A)) {
    addHandler(std::move(name), [fn](Component& c, const Value& v) { (static_cast<C&>(c).*fn)(detail::valueAs<A>(v)); });
}

}  // namespace cc

#include "platform/engine/SceneObject.h"

template <class T>
T* cc::Component::getComponent() const {
    return owner_->getComponent<T>();
}
