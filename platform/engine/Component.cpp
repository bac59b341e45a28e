/*
 * Implements the part of a component that does not depend on its concrete type: the enabled
 * switch, its routines and its by-name message handlers. Enabling and disabling pass to SceneGraph
 * only while the owning object is active and the component is not destroyed. Routine controls are
 * shared between the component and the handles it gives out, so either side can stop a routine.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/detail/EngineState.h"

namespace cc {

Component::Component() = default;

// Handlers can be shared with the copy because they receive the component as an argument instead
// of capturing it. Owner, flags and routines start at their defaults.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), cloner_(other.cloner_), handlers_(other.handlers_) {}

Component::~Component() {
    for (auto& r : routines_) r->kill();
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(std::string_view t) const { return owner_->compareTag(t); }

bool Component::isActiveAndEnabled() const {
    return owner_ && enabled_ && owner_->activeInHierarchy() && !(flags_ & kDestroyed);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy() || (flags_ & kDestroyed)) return;
    if (enabled) SceneGraph::activateComponent(this);
    else SceneGraph::deactivateComponent(this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    // release() hands over the coroutine frame, so the refusal path below must destroy it itself.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner_ || !owner_->activeInHierarchy() || (flags_ & kDestroyed)) {
        Log::warning("Routine could not be started: \"" + (owner_ ? owner_->name() : std::string("?")) +
                     "\" is inactive or destroyed");
        h.destroy();
        return {};
    }
    auto ctl = std::make_shared<RoutineControl>();
    ctl->top = h;
    ctl->owner = this;
    h.promise().ctl = ctl;
    // Drop the controls of routines that have ended, so long-lived components stay small.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineControl>& r) { return !r->top; });
    routines_.push_back(ctl);
    // Runs the routine's first stretch before startRoutine returns. The control is already linked
    // and listed, so stopAllRoutines called from inside the body finds it.
    ctl->resume(h);
    return RoutineHandle(ctl);
}

void Component::stopRoutine(const RoutineHandle& handle) {
    if (auto ctl = handle.control()) ctl->kill();
}

void Component::stopAllRoutines() {
    // The list is moved out first, so whatever a kill sets off can change routines_ without
    // upsetting this loop.
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& r : list) r->kill();
}

void Component::addHandler(std::string name, Handler h) { handlers_.emplace_back(std::move(name), std::move(h)); }

bool Component::receive(const std::string& name, const Value& value) {
    bool any = false;
    // Index loop: a handler may register more handlers.
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].first != name) continue;
        // Called through a copy, because a handler that registers another may reallocate the
        // vector and destroy the function while it runs.
        Handler h = handlers_[i].second;
        h(*this, value);
        any = true;
        // A handler may destroy its component; the remaining handlers are then not called.
        if (!isAlive()) break;
    }
    return any;
}

bool Component::answers(const std::string& name) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [&](const auto& p) { return p.first == name; });
}

}  // namespace cc
