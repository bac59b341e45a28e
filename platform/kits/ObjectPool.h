#pragma once
// Named pools of reusable copies of templates. spawn() hands out a free copy of the template
// from the named pool (or makes one), placed, parented and activated; despawn() returns a copy:
// it is told "OnDespawned", deactivated and moved under the pool's holder object, so it no
// longer hangs below whatever it was spawned on. Returning an object that is not a live pool
// copy (returned already, or never spawned) does nothing and says so with false.
//
// Every spawn gives the copy a new generation number. Code that keeps an object beyond the
// moment it might be returned (a power-up effect outliving its ring) returns it with the
// generation it saw, so a copy that has meanwhile been spawned again elsewhere stays where it is.
//
// Copies and holders belong to the active scene and die with it; the pools forget them then.
// A freshly spawned copy is told "OnSpawned" (a by-name message to it and its children).
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace cc {

class SceneObject;

class ObjectPool {
public:
    // Makes free copies of `templ` in `pool` until it holds at least `count` of them.
    static void prewarm(const std::string& pool, const SceneObject& templ, int count);
    static SceneObject* spawn(const std::string& pool, const SceneObject& templ, const Vector3& position,
                              const Quaternion& rotation, SceneObject* parent = nullptr);
    static bool despawn(SceneObject* obj);
    // Returns obj only while it is still the spawn of that generation.
    static bool despawn(SceneObject* obj, uint64_t generation);
    // A live copy: spawned and not returned since.
    static bool isSpawned(const SceneObject* obj);
    // The generation of obj's latest spawn; 0 for an object no pool made.
    static uint64_t generation(const SceneObject* obj);
    // The pool that made obj ("" for none).
    static std::string poolOf(const SceneObject* obj);
    static int spawnedCount(const std::string& pool);
    static int freeCount(const std::string& pool);
};

}  // namespace cc
