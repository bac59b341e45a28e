/*
 * Reads a Value back as a wanted type; int to float is the only conversion, so an int read as bool
 * gives false.
 */
#include "platform/core/Value.h"

namespace cc {

bool Value::asBool() const { return type() == Type::Bool ? std::get<bool>(v_) : false; }
int Value::asInt() const {
    if (type() == Type::Int) return std::get<int>(v_);
    return 0;
}
float Value::asFloat() const {
    if (type() == Type::Float) return std::get<float>(v_);
    if (type() == Type::Int) return static_cast<float>(std::get<int>(v_));
    return 0.0f;
}
std::string Value::asString() const { return type() == Type::String ? std::get<std::string>(v_) : std::string(); }
// Also null once the held object has been destroyed.
Object* Value::asObject() const { return type() == Type::Object ? std::get<Ref<Object>>(v_).get() : nullptr; }

}  // namespace cc
