#include "game/hazards/BreakableProp.h"

#include "framework/core/GlobalVariables.h"
#include "game/hazards/CarContacts.h"
#include "game/hazards/DestroyAfterTime.h"
#include "game/hazards/HazardHits.h"
#include "game/hazards/VMExplode.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace cc::game {

void BreakableProp::onCollisionEnter(const Collision& c) {
    if (c.gameObject) hit(*c.gameObject);
}

void BreakableProp::onTriggerEnter(Collider& other) { hit(rootOf(other)); }

void BreakableProp::hit(const SceneObject& by) {
    if (hit_ || !by.compareTag("Player")) return;
    const GlobalVariables* global = GlobalVariables::find();
    if (!global || global->optimizeAppSlow) return;  // stays whole, as VMExplode would leave it
    hit_ = true;
    HazardHits::record(sceneObject());
    Log::debug(sceneObject().name() + " bursts in frame " + std::to_string(Time::frameCount()));
    if (BurstSound) {
        // The prop is gone at the end of this frame; its sound is heard from an object of its own.
        SceneObject* heard = SceneObject::create("BurstSound");
        heard->transform().setPosition(transform().position());
        auto* a = heard->addComponent<AudioSource>();
        a->playOnAwake = false;
        a->playOneShot(BurstSound);
        heard->addComponent<DestroyAfterTime>()->waitTime = 1.0f;
    }
    sceneObject().addComponent<VMExplode>();
}

}  // namespace cc::game
