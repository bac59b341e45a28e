#pragma once
// Ref<T>: a weak handle to an Object that reads as null once its target is destroyed.
// While a hierarchy is being copied (instantiate), every Ref copied is recorded so that Refs
// pointing inside the copied hierarchy can be re-pointed to the copies.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace cc {

namespace detail {
struct RefSlot {
    std::shared_ptr<LifeToken>* token;
    void** ptr;
};
// Active while instantiate copies a hierarchy; maps originals to their copies.
struct CloneContext {
    std::vector<RefSlot> slots;
    std::unordered_map<const Object*, Object*> map;
    void remapAll();
};
inline thread_local CloneContext* t_cloneContext = nullptr;
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : token_(p ? static_cast<const Object*>(p)->lifeToken() : nullptr), ptr_(p) {}
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : token_(o.token()), ptr_(o.rawPointer()) { record(); }
    Ref(const Ref& o) : token_(o.token_), ptr_(o.ptr_) { record(); }
    Ref(Ref&& o) noexcept : token_(std::move(o.token_)), ptr_(o.ptr_) { o.ptr_ = nullptr; }
    Ref& operator=(const Ref& o) {
        token_ = o.token_;
        ptr_ = o.ptr_;
        record();
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        token_ = std::move(o.token_);
        ptr_ = o.ptr_;
        o.ptr_ = nullptr;
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        token_.reset();
        ptr_ = nullptr;
        return *this;
    }

    T* get() const { return token_ && token_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when this handle was set and its target has been destroyed since.
    bool wasDestroyed() const { return token_ && !token_->target; }
    void reset() { *this = nullptr; }

    template <class U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(get()) == static_cast<const void*>(o.get()); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<LifeToken>& token() const { return token_; }
    T* rawPointer() const { return ptr_; }

private:
    void record() {
        if (detail::t_cloneContext && token_)
            detail::t_cloneContext->slots.push_back({&token_, reinterpret_cast<void**>(&ptr_)});
    }
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace cc
