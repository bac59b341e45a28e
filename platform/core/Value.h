#pragma once
// The argument of a by-name message: none, bool, int, float, string or an object.
#include <string>
#include <variant>

#include "platform/core/Ref.h"

namespace cc {

class Value {
public:
    enum class Type { None, Bool, Int, Float, String, Object };

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(static_cast<float>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Object* o) : v_(Ref<Object>(o)) {}
    Value(Object& o) : v_(Ref<Object>(&o)) {}
    template <class T>
    Value(const Ref<T>& r) : v_(Ref<Object>(r.get())) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNone() const { return type() == Type::None; }
    // Readings of another type give the neutral value (false, 0, 0.0, empty, null).
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    std::string asString() const;
    Object* asObject() const;
    template <class T>
    T* as() const { return dynamic_cast<T*>(asObject()); }

private:
    std::variant<std::monostate, bool, int, float, std::string, Ref<Object>> v_;
};

}  // namespace cc
