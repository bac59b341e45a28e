#include "game/hazards/RaziVoduBoxToItem.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace cc::game {

void RaziVoduBoxToItem::onCollisionEnter(const Collision& c) {
    if (landed_ || !c.gameObject || !c.gameObject->compareTag("Ground")) return;
    landed_ = true;  // the box goes at the end of the frame; later contacts of this step are ignored
    if (ItemToSpawn) {
        SceneObject* item = instantiate(*ItemToSpawn, transform().position(), ItemToSpawn->transform().rotation());
        if (item) item->setActive(true);
    }
    destroy(&sceneObject());
}

}  // namespace cc::game
