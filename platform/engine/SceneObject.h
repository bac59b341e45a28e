#pragma once
// A named object in a scene: tag, layer, active flag, a Transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/engine/Transform.h"

namespace cc {

class Component;
class Engine;

class SceneObject : public Object {
public:
    // A new object in the active scene (or under `parent`, in the parent's scene).
    static SceneObject* create(std::string name, SceneObject* parent = nullptr);
    // A template: lives in the engine's template store, never active, never found; copied with
    // instantiate(). One made by a scene's builder goes when that scene unloads (every load
    // builds its own); one made outside a build lives as long as the engine.
    static SceneObject* createTemplate(std::string name);

    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return sceneHandle_ == kTemplateStore; }
    bool isPersistent() const { return sceneHandle_ == kPersistent; }
    // Build index of the scene the object belongs to; -1 for persistent objects and templates.
    int sceneBuildIndex() const;
    int sceneHandle() const { return sceneHandle_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls every component of this object that answers `name`, synchronously, in component
    // order. Returns the number of receivers; with none, warns only when required.
    int sendMessage(const std::string& name, const Value& value = {}, bool requireReceiver = false);
    // The same for this object and all its active descendants.
    int broadcastMessage(const std::string& name, const Value& value = {}, bool requireReceiver = false);

    // Active objects of every loaded scene and the persistent set. A name containing '/' is a
    // path from a root object down its children.
    static SceneObject* find(std::string_view nameOrPath);
    // Also sees inactive objects (still not templates).
    static SceneObject* findIncludingInactive(std::string_view name);
    static SceneObject* findWithTag(std::string_view tag);
    static std::vector<SceneObject*> findObjectsWithTag(std::string_view tag);
    template <class T>
    static T* findObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false);
    static std::vector<SceneObject*> allObjects(bool includeInactive = true);

    static constexpr int kPersistent = 0;
    static constexpr int kTemplateStore = -1;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class SceneGraph;
    SceneObject(Engine& engine, std::string name, int sceneHandle);
    void attach(std::unique_ptr<Component> c);
    void collectComponents(const std::type_info* type, bool (*match)(const Component*), bool includeInactive,
                           bool firstOnly, std::vector<Component*>& out) const;
    void refreshActive(bool parentActive);

    Engine* engine_;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int sceneHandle_;
    bool destroying_ = false;
    size_t objectIndex_ = 0;  // slot in the engine's object list
    int templateScene_ = 0;   // a template's building scene (0: none, kept for the engine's life)
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object (with its children) or a component at the end of the frame, or after
// `delay` seconds of game time. Refs read null from the moment it is gone.
void destroy(Object* target, float delay = 0.0f);
void destroyImmediate(Object* target);
// Keeps a root object (and its children) across scene loads.
void dontDestroyOnLoad(SceneObject* obj);

// Deep copy of a template hierarchy, named "<template name>(Clone)", with every component's
// current field values. Refs into the copied hierarchy point at the copies; others stay.
// Creation callbacks of the copies run inside the call.
SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject* instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent = nullptr);
// Copies the component's object and returns the copy's matching component.
template <class T>
T* instantiate(const T& component, const Vector3& position, const Quaternion& rotation, SceneObject* parent = nullptr);

}  // namespace cc

#include "platform/engine/Component.h"

namespace cc {

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    if constexpr (std::is_copy_constructible_v<T>) {
        raw->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        };
    }
    attach(std::move(c));
    return raw;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->isAlive()) continue;
        else if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->isAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    collectComponents(&typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                      includeInactive, true, found);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    collectComponents(&typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                      includeInactive, false, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->sceneObject().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* SceneObject::findObjectOfType(bool includeInactive) {
    for (SceneObject* o : allObjects(includeInactive))
        if (auto* c = o->getComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (SceneObject* o : allObjects(includeInactive))
        for (T* c : o->getComponents<T>()) out.push_back(c);
    return out;
}

template <class T>
T* instantiate(const T& component, const Vector3& position, const Quaternion& rotation, SceneObject* parent) {
    const SceneObject& src = component.sceneObject();
    SceneObject* copy = instantiate(src, position, rotation, parent);
    if (!copy) return nullptr;
    // Same index in the copy as in the original.
    for (size_t i = 0; i < src.components().size() && i < copy->components().size(); ++i)
        if (src.components()[i].get() == &component) return static_cast<T*>(copy->components()[i].get());
    return copy->getComponent<T>();
}

}  // namespace cc
