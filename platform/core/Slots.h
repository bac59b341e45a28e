#pragma once
// Process-wide state (class-level statics, shared caches) lives in slots owned by the engine,
// so every test's engine starts from fresh state. Slots::current() is the running engine's set,
// or a process fallback when no engine exists.
#include <cstddef>
#include <memory>
#include <vector>

namespace cc {

class Slots {
public:
    Slots() = default;
    ~Slots();
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    // The slot of type T, default-constructed on first use.
    template <class T>
    T& get() {
        size_t id = typeId<T>();
        if (id >= index_.size()) index_.resize(id + 1, nullptr);
        if (!index_[id]) {
            auto holder = std::make_unique<HolderT<T>>();
            index_[id] = holder.get();
            order_.push_back(std::move(holder));
        }
        return static_cast<HolderT<T>*>(index_[id])->value;
    }
    template <class T>
    bool has() const {
        size_t id = typeId<T>();
        return id < index_.size() && index_[id];
    }

    // Destroys every slot, newest first.
    void clear();

    static Slots& current();
    static void setCurrent(Slots* slots);

private:
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T>
    struct HolderT : Holder {
        T value{};
    };
    static size_t nextTypeId();
    template <class T>
    static size_t typeId() {
        static const size_t id = nextTypeId();
        return id;
    }
    std::vector<Holder*> index_;
    std::vector<std::unique_ptr<Holder>> order_;  // destroyed newest first
};

}  // namespace cc
