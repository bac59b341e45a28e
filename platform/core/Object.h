#pragma once
// Base of everything a Ref can point at (scene objects, transforms, components, assets).
#include <cstdint>
#include <memory>
#include <string>

namespace cc {

class Object;

// Shared between an object and every Ref to it; the object clears `target` when destroyed.
struct LifeToken {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: it takes the name, never the identity.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int64_t instanceId() const { return id_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // False once destroyed: Refs read null from that moment, even before memory is freed.
    bool isAlive() const { return token_->target != nullptr; }

protected:
    void markDestroyed() { token_->target = nullptr; }

private:
    std::string name_;
    int64_t id_;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace cc
