/*
 * Tears down a slot set and tracks which set is current; type ids count up process-wide, so an id
 * means the same type in every Slots.
 */
#include "platform/core/Slots.h"

#include <atomic>

namespace cc {

namespace {
Slots* g_current = nullptr;
}

Slots::~Slots() {
    clear();
    if (g_current == this) g_current = nullptr;
}

void Slots::clear() {
    while (!order_.empty()) {
        Holder* h = order_.back().get();
        // Nulled before the holder dies, so no index entry dangles.
        for (auto& p : index_)
            if (p == h) p = nullptr;
        order_.pop_back();
    }
}

Slots& Slots::current() {
    if (g_current) return *g_current;
    static Slots fallback;
    return fallback;
}

void Slots::setCurrent(Slots* slots) { g_current = slots; }

size_t Slots::nextTypeId() {
    static std::atomic<size_t> next{0};
    return next++;
}

}  // namespace cc
