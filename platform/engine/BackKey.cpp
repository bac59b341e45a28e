#include "platform/engine/BackKey.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Slots.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace cc {

namespace {

struct Entry {
    const Component* owner;
    Ref<Component> alive;  // a claim whose owner was destroyed without releasing is skipped
    BackKey::Claim claim;
};

struct BackKeyState {
    std::vector<Entry> entries;
    const Component* holder = nullptr;  // owner of the press under way
    bool pressSeen = false;             // the down of that press was seen
    int64_t resolvedFrame = -1;
};

BackKeyState& st() { return Slots::current().get<BackKeyState>(); }

const Component* frontClaimant(BackKeyState& s) {
    const Component* best = nullptr;
    int bestDepth = 0;
    // Claims may register or release others while they are asked: walk a copy.
    const std::vector<Entry> entries = s.entries;
    for (const Entry& e : entries) {
        if (!e.alive || !e.claim) continue;
        const std::optional<int> depth = e.claim();
        if (!depth) continue;
        if (!best || *depth < bestDepth) {
            best = e.owner;
            bestDepth = *depth;
        }
    }
    return best;
}

bool rawDown() { return Input::getKeyDown(KeyCode::Escape); }
bool rawUp() { return Input::getKeyUp(KeyCode::Escape); }

// Decides once per frame, at the first question, who this frame's press or release belongs to.
// A press that a screen reading the key directly has used already (Input::useBackKey) is
// nobody's here.
void resolve() {
    BackKeyState& s = st();
    const int64_t frame = Time::frameCount();
    if (s.resolvedFrame == frame) return;
    s.resolvedFrame = frame;
    const bool down = rawDown(), up = rawUp();
    if (down) {
        s.holder = Input::backKeyDown() ? frontClaimant(s) : nullptr;
        s.pressSeen = true;
    } else if (up && !s.pressSeen) {
        s.holder = Input::backKeyUp() ? frontClaimant(s) : nullptr;
    }
    if (up) s.pressSeen = false;
}

// The owner acts on the press: screens that read the key directly see nothing more of it.
bool taken(bool edge, const Component* owner) {
    if (!edge || st().holder != owner || !owner) return false;
    Input::useBackKey();
    return true;
}

}  // namespace

void BackKey::claim(const Component* owner, Claim claim) {
    BackKeyState& s = st();
    Ref<Component> alive(const_cast<Component*>(owner));
    for (Entry& e : s.entries)
        if (e.owner == owner) {
            e.alive = alive;
            e.claim = std::move(claim);
            return;
        }
    s.entries.push_back({owner, alive, std::move(claim)});
}

void BackKey::release(const Component* owner) {
    BackKeyState& s = st();
    std::erase_if(s.entries, [owner](const Entry& e) { return e.owner == owner; });
}

bool BackKey::downFor(const Component* owner) {
    resolve();
    return taken(rawDown(), owner);
}

bool BackKey::upFor(const Component* owner) {
    resolve();
    return taken(rawUp(), owner);
}

const Component* BackKey::holder() {
    resolve();
    return rawDown() || rawUp() ? st().holder : nullptr;
}

}  // namespace cc
