#include "game/cars/CarMats.h"

#include "game/cars/CarMatChanger.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

void CarMats::onStart() {
    if (!carrenderer) carrenderer = getComponent<MeshRenderer>();
    if (!carmatchanger) carmatchanger = sceneObject().getComponentInParent<CarMatChanger>();
    CarMatChanger* changer = carmatchanger.get();
    if (!changer) return;
    // The car's handler already put the paint on this body when it showed it.
    const bool painted = changer->startTextureSet() && changer->carmainrender.get() == carrenderer.get() &&
                         changer->currentcarname == currentcar;
    if (painted) return;
    changer->carmainrender = carrenderer;
    changer->currentcarname = currentcar;
    // A body shown later in the garage takes the paint already chosen, not the stored one.
    if (changer->startTextureSet()) changer->LoadTexture(changer->currenttexture);
    else changer->SetStartTexture();
}

}  // namespace cc::game
