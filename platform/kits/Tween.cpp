/*
 * Advances values over time and runs callbacks as they begin, move and complete. The tweens live
 * in a vector in the current Slots, and a Tween is only an id looked up there, so a handle whose
 * tween has ended finds nothing and its setters do nothing. The first use registers tick() with
 * UpdateManager. During a pass tweens are only appended or marked dead, which keeps the positions
 * steady for callbacks that start or cancel tweens; compact() drops the dead ones once the pass is
 * over.
 */
#include "platform/kits/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Slots.h"
#include "platform/engine/Time.h"
#include "platform/kits/UpdateManager.h"

namespace cc {

namespace {

struct TweenData {
    uint64_t id = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;  // since the tween was released (delay included)
    Ease ease = Ease::Default;
    bool realtime = false;
    bool begun = false;
    bool held = false;  // waits for its predecessor
    bool dead = false;
    uint64_t next = 0;  // chained successor
    std::shared_ptr<LifeToken> owner;
    // Tells a tween with no owner, whose token is null, from one whose owner has been destroyed.
    bool hasOwner = false;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> complete;
};

struct TweenState {
    std::vector<TweenData> tweens;
    // Position in the vector by id. Appending leaves the positions valid; erasing shifts them, so
    // compact() rebuilds the whole map.
    std::unordered_map<uint64_t, size_t> index;
    // Completed tweens whose successor still waits or moves: cancelling them reaches it.
    std::unordered_map<uint64_t, uint64_t> handedOn;
    uint64_t nextId = 1;
    int stepKey = 0;
    bool ticking = false;

    TweenData* find(uint64_t id) {
        auto it = index.find(id);
        if (it == index.end() || tweens[it->second].dead) return nullptr;
        return &tweens[it->second];
    }
    // Must not run during tick(), which walks the vector by position and would skip or repeat
    // tweens if entries moved. cancel() and cancelAll() check ticking for this reason.
    void compact() {
        std::erase_if(tweens, [](const TweenData& t) { return t.dead; });
        index.clear();
        for (size_t i = 0; i < tweens.size(); ++i) index[tweens[i].id] = i;
        std::erase_if(handedOn, [this](const auto& link) { return !index.count(link.second); });
    }
    // Marks a tween and its chained successors dead without touching the vector, so it may be
    // called in the middle of a pass. Example: A, B and C are chained and A has completed. Killing
    // A finds no live entry, follows handedOn to B, marks B, then follows B's next to C and stops
    // at 0.
    void kill(uint64_t id) {
        // Iteratively: a chain may be long. A tween that has ended passes on to its successor.
        while (id) {
            auto it = index.find(id);
            if (it != index.end() && !tweens[it->second].dead) {
                TweenData& t = tweens[it->second];
                t.dead = true;
                id = t.next;
                continue;
            }
            auto link = handedOn.find(id);
            if (link == handedOn.end()) return;
            id = link->second;
            handedOn.erase(link);
        }
    }
    void tick();
};

TweenState& state();

void TweenState::tick() {
    ticking = true;
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    // Tweens made by callbacks land behind this count and first advance in the next pass.
    const size_t n = tweens.size();
    for (size_t i = 0; i < n; ++i) {
        if (tweens[i].dead || tweens[i].held) continue;
        // Checked before any callback of this tween, since those may use the destroyed owner. The
        // chained successors go with it.
        if (tweens[i].hasOwner && !tweens[i].owner->target) {
            kill(tweens[i].id);
            continue;
        }
        tweens[i].elapsed += tweens[i].realtime ? real : scaled;
        if (tweens[i].elapsed < tweens[i].delay) continue;
        if (!tweens[i].begun) {
            tweens[i].begun = true;
            if (tweens[i].begin) tweens[i].begin();  // may add tweens: index again afterwards
            // The begin callback may have cancelled this very tween.
            if (tweens[i].dead) continue;
        }
        const float d = tweens[i].duration;
        // Fraction of the moving time, without the delay. With delay 0.2, duration 0.5 and elapsed
        // 0.45 it is 0.5. A zero duration gives 1 at once, so the tween jumps to its end and
        // completes in the same pass.
        const float f = d > 0.0f ? std::clamp((tweens[i].elapsed - tweens[i].delay) / d, 0.0f, 1.0f) : 1.0f;
        if (tweens[i].apply) tweens[i].apply(easeValue(tweens[i].ease, f));
        if (tweens[i].dead || f < 1.0f) continue;
        // Dead before the completion callback runs, so running() is already false there, and a
        // cancel() on this tween made there goes through handedOn to the successor.
        tweens[i].dead = true;
        const uint64_t next = tweens[i].next;
        // Moved to a local because the callback may add tweens, and a growing vector would move
        // the function while it runs.
        std::function<void()> done = std::move(tweens[i].complete);
        if (TweenData* successor = find(next)) {
            successor->held = false;
            handedOn[tweens[i].id] = next;
        }
        if (done) done();
    }
    ticking = false;
    if (std::any_of(tweens.begin(), tweens.end(), [](const TweenData& t) { return t.dead; })) compact();
}

TweenState& state() {
    TweenState& s = Slots::current().get<TweenState>();
    // Key 0 means not registered yet, as UpdateManager hands out keys from 1. The step looks the
    // state up again on each call instead of holding a reference.
    if (!s.stepKey) s.stepKey = UpdateManager::addStep([] { Slots::current().get<TweenState>().tick(); });
    return s;
}

// Builds the begin and apply callbacks shared by the three to() overloads. The start value sits
// behind a shared pointer because begin writes it and apply reads it later. `make` comes in as an
// argument because Tween::make is private and can't be named here.
template <class T>
Tween makeTo(std::function<T()> get, std::function<void(T)> set, T target, float duration,
             std::function<Tween(float, std::function<void()>, std::function<void(float)>)> make) {
    auto from = std::make_shared<T>();
    return make(
        duration, [from, get] { *from = get ? get() : T{}; },
        [from, set, target](float e) {
            // From 2 to 10 with an eased fraction of 0.75 this sets 8.
            if (set) set(*from + (target - *from) * e);
        });
}

}  // namespace

float easeValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::EaseLinear: return t;
        case Ease::EaseIn: return t * t;
        // Half a sine wave: 0 at the start, 1 halfway, back to about 0 at the end, so the value
        // finishes where it began.
        case Ease::EaseKick: return std::sin(t * 3.14159265f);
        case Ease::Default: break;
    }
    // The default curve: t = 0.5 gives 0.75, where EaseIn gives 0.25.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

Tween Tween::make(float duration, std::function<void()> begin, std::function<void(float)> apply) {
    TweenState& s = state();
    TweenData t;
    t.id = s.nextId++;
    t.duration = std::max(0.0f, duration);
    t.begin = std::move(begin);
    t.apply = std::move(apply);
    // Taken before the push, when the size is the position the new tween will get.
    s.index[t.id] = s.tweens.size();
    s.tweens.push_back(std::move(t));
    return Tween(s.tweens.back().id);
}

Tween Tween::to(std::function<float()> get, std::function<void(float)> set, float target, float duration) {
    return makeTo<float>(std::move(get), std::move(set), target, duration, &Tween::make);
}
Tween Tween::to(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 target, float duration) {
    return makeTo<Vector2>(std::move(get), std::move(set), target, duration, &Tween::make);
}
Tween Tween::to(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 target, float duration) {
    return makeTo<Vector3>(std::move(get), std::move(set), target, duration, &Tween::make);
}
Tween Tween::fromTo(float from, float target, float duration, std::function<void(float)> set) {
    return to([from] { return from; }, std::move(set), target, duration);
}
Tween Tween::fromTo(Vector2 from, Vector2 target, float duration, std::function<void(Vector2)> set) {
    return to(std::function<Vector2()>([from] { return from; }), std::move(set), target, duration);
}
Tween Tween::wait(float duration) { return make(duration, {}, {}); }

Tween& Tween::delay(float seconds) {
    if (TweenData* t = state().find(id_)) t->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::ease(Ease e) {
    if (TweenData* t = state().find(id_)) t->ease = e;
    return *this;
}
Tween& Tween::realtime(bool on) {
    if (TweenData* t = state().find(id_)) t->realtime = on;
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    if (TweenData* t = state().find(id_)) t->complete = std::move(fn);
    return *this;
}
Tween& Tween::owner(const Object& o) {
    if (TweenData* t = state().find(id_)) {
        // The token is kept instead of the object, so tick() can see that the owner is gone
        // without touching it.
        t->owner = o.lifeToken();
        t->hasOwner = true;
    }
    return *this;
}

Tween Tween::then(Tween next) {
    TweenState& s = state();
    TweenData* self = s.find(id_);
    TweenData* after = s.find(next.id_);
    if (!after) return next;
    if (!self) {  // nothing to wait for: the successor runs on its own
        return next;
    }
    // The earlier successor is cancelled along with everything chained after it; it is not queued
    // behind the new one.
    if (self->next) s.kill(self->next);  // a tween has one successor
    self = s.find(id_);
    self->next = next.id_;
    after->held = true;
    // Time gathered before chaining is dropped. A held tween does not advance, so its delay counts
    // from the release.
    after->elapsed = 0.0f;
    return next;
}

void Tween::cancel() {
    if (!id_) return;
    TweenState& s = state();
    s.kill(id_);
    if (!s.ticking) s.compact();
}

bool Tween::running() const { return id_ && state().find(id_) != nullptr; }

void Tween::cancelAll(const Object& owner) {
    TweenState& s = state();
    // Collected first, then killed through kill(), so successors go too, even those bound to
    // another owner or to none. An id already killed through a chain is harmless here.
    std::vector<uint64_t> ids;
    for (const TweenData& t : s.tweens)
        if (!t.dead && t.hasOwner && t.owner == owner.lifeToken()) ids.push_back(t.id);
    for (uint64_t id : ids) s.kill(id);
    if (!s.ticking) s.compact();
}

int Tween::activeCount() {
    const TweenState& s = state();
    // Tweens that died earlier in a running pass are still in the vector, so they are left out
    // here.
    return static_cast<int>(std::count_if(s.tweens.begin(), s.tweens.end(), [](const TweenData& t) { return !t.dead; }));
}

}  // namespace cc
