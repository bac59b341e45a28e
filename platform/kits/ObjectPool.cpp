/*
 * Reuses copies of template objects instead of creating and destroying them. A copy is either
 * spawned or parked under its pool's inactive holder with its id in a free list; spawn takes a
 * parked one or makes a new one, and despawn parks it again. The records in PoolState, keyed by
 * object id, are shared by all calls within the current Slots. Objects can die outside the pool,
 * so ids and references are checked on use and dead entries are dropped or passed over.
 */
#include "platform/kits/ObjectPool.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"

namespace cc {

namespace {

struct Copy {
    std::string pool;
    int64_t templateId = 0;
    Ref<SceneObject> obj;
    bool spawned = false;
    // Number of the latest spawn, 0 until the first one.
    uint64_t generation = 0;
};

struct Pool {
    Ref<SceneObject> holder;                        // inactive parent of the free copies
    // Keyed by template, so one pool name can serve several templates without mixing their copies.
    std::map<int64_t, std::vector<int64_t>> free;  // template id -> free copies (object ids)
};

struct PoolState {
    std::unordered_map<int64_t, Copy> copies;  // by object id
    std::map<std::string, Pool> pools;
    uint64_t nextGeneration = 1;
};

PoolState& state() { return Slots::current().get<PoolState>(); }

Copy* recordOf(const SceneObject* obj) {
    if (!obj || !obj->isAlive()) return nullptr;
    PoolState& s = state();
    auto it = s.copies.find(obj->instanceId());
    if (it == s.copies.end()) return nullptr;
    if (!it->second.obj) {  // died with its scene
        s.copies.erase(it);
        return nullptr;
    }
    return &it->second;
}

SceneObject& holderOf(const std::string& name) {
    Pool& p = state().pools[name];
    if (!p.holder) {
        SceneObject* h = SceneObject::create("Pool " + name);
        // Copies are instantiated beneath this inactive object, so they stay inactive in the
        // hierarchy until spawned.
        h->setActive(false);
        p.holder = h;
    }
    return *p.holder;
}

// A free copy of templ, or null; drops entries of copies that died.
SceneObject* takeFree(const std::string& pool, int64_t templateId) {
    PoolState& s = state();
    std::vector<int64_t>& list = s.pools[pool].free[templateId];
    while (!list.empty()) {
        // Taken from the back, so the copy returned last is reused first.
        const int64_t id = list.back();
        list.pop_back();
        auto it = s.copies.find(id);
        if (it == s.copies.end()) continue;
        if (SceneObject* o = it->second.obj.get()) return o;
        s.copies.erase(it);
    }
    return nullptr;
}

SceneObject* makeCopy(const std::string& pool, const SceneObject& templ) {
    SceneObject& holder = holderOf(pool);
    SceneObject* o = instantiate(templ, Vector3(0.0f), Quat::identity(), &holder);
    if (!o) return nullptr;
    // The copy is recorded but is in no free list yet: prewarm adds it, while spawn uses it
    // directly.
    state().copies[o->instanceId()] = Copy{pool, templ.instanceId(), Ref<SceneObject>(o), false, 0};
    return o;
}

}  // namespace

void ObjectPool::prewarm(const std::string& pool, const SceneObject& templ, int count) {
    PoolState& s = state();
    holderOf(pool);
    std::vector<int64_t>& list = s.pools[pool].free[templ.instanceId()];
    // Dead copies must not count toward the target: with count 5 and four entries, one of them
    // dead, two new copies are made. Spawned copies do not count either.
    std::erase_if(list, [&](int64_t id) {
        auto it = s.copies.find(id);
        return it == s.copies.end() || !it->second.obj;
    });
    while (static_cast<int>(list.size()) < count) {
        SceneObject* o = makeCopy(pool, templ);
        if (!o) return;
        s.pools[pool].free[templ.instanceId()].push_back(o->instanceId());
    }
}

SceneObject* ObjectPool::spawn(const std::string& pool, const SceneObject& templ, const Vector3& position,
                               const Quaternion& rotation, SceneObject* parent) {
    SceneObject* o = takeFree(pool, templ.instanceId());
    if (!o) o = makeCopy(pool, templ);
    if (!o) {
        Log::error("ObjectPool: \"" + templ.name() + "\" could not be copied for pool " + pool);
        return nullptr;
    }
    Copy& c = state().copies[o->instanceId()];
    c.spawned = true;
    // Each spawn gets a new number, so a caller holding 7 cannot despawn the copy after it was
    // reused as 8.
    c.generation = state().nextGeneration++;
    // Placed while inactive, so the copy wakes up where it belongs.
    o->setActive(false);
    // Keeps the world scale across the change of parent; position and rotation are then
    // overwritten in world space.
    o->transform().setParent(parent ? &parent->transform() : nullptr, true);
    o->transform().setPositionAndRotation(position, rotation);
    o->setActive(true);
    o->broadcastMessage("OnSpawned");
    return o;
}

bool ObjectPool::despawn(SceneObject* obj) {
    Copy* c = recordOf(obj);
    if (!c || !c->spawned) return false;
    // Cleared before the message goes out, so a handler that calls despawn on the same object gets
    // false instead of parking it twice.
    c->spawned = false;
    // Copied out because handlers run before these are used, and the record may be gone by then.
    const std::string pool = c->pool;
    const int64_t templateId = c->templateId;
    obj->broadcastMessage("OnDespawned");
    obj->setActive(false);
    obj->transform().setParent(&holderOf(pool).transform(), true);
    // Listed last, so a spawn made from an OnDespawned handler cannot pick up this copy halfway
    // through.
    state().pools[pool].free[templateId].push_back(obj->instanceId());
    return true;
}

bool ObjectPool::despawn(SceneObject* obj, uint64_t gen) {
    Copy* c = recordOf(obj);
    if (!c || !c->spawned || c->generation != gen) return false;
    return despawn(obj);
}

bool ObjectPool::isSpawned(const SceneObject* obj) {
    const Copy* c = recordOf(obj);
    return c && c->spawned;
}

uint64_t ObjectPool::generation(const SceneObject* obj) {
    const Copy* c = recordOf(obj);
    // A parked copy still reports its last spawn's number, so use isSpawned to tell whether it is
    // out.
    return c ? c->generation : 0;
}

std::string ObjectPool::poolOf(const SceneObject* obj) {
    const Copy* c = recordOf(obj);
    return c ? c->pool : std::string();
}

int ObjectPool::spawnedCount(const std::string& pool) {
    int n = 0;
    for (auto& [id, c] : state().copies)
        if (c.pool == pool && c.spawned && c.obj) ++n;
    return n;
}

int ObjectPool::freeCount(const std::string& pool) {
    PoolState& s = state();
    // Uses find rather than operator[], so asking about an unknown pool does not create it.
    auto it = s.pools.find(pool);
    if (it == s.pools.end()) return 0;
    int n = 0;
    for (auto& [t, list] : it->second.free)
        for (int64_t id : list) {
            auto c = s.copies.find(id);
            if (c != s.copies.end() && c->second.obj) ++n;
        }
    return n;
}

}  // namespace cc
