/*
 * Gives each object a fresh id and its own life token, copies included, and clears the token's
 * target on destruction.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace cc {

namespace {
std::atomic<int64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<LifeToken>()) { token_->target = this; }
Object::Object(std::string name) : Object() { name_ = std::move(name); }
Object::Object(const Object& other) : Object() { name_ = other.name_; }
Object::~Object() { token_->target = nullptr; }

}  // namespace cc
