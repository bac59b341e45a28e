#include "platform/core/Ref.h"

namespace cc::detail {

void CloneContext::remapAll() {
    for (const RefSlot& s : slots) {
        Object* old = (*s.token) ? (*s.token)->target : nullptr;
        if (!old) continue;
        auto it = map.find(old);
        if (it == map.end()) continue;
        // The copy has the same dynamic type as the original, so the offset from the Object
        // base to the referenced sub-object is the same in both.
        std::ptrdiff_t delta = static_cast<char*>(*s.ptr) - reinterpret_cast<char*>(old);
        *s.token = it->second->lifeToken();
        *s.ptr = reinterpret_cast<char*>(it->second) + delta;
    }
    slots.clear();
}

}  // namespace cc::detail
