/*
 * Puts the stored paint on one renderer's "_MainTex" slot at start, doing nothing without a
 * renderer or shared material. Load problems are logged under this component's name.
 */
#include "game/cars/LoadCarTexture.h"

#include "game/cars/PaintTexture.h"
#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

namespace {
const Logger kLog("LoadCarTexture: ");
}

void LoadCarTexture::onStart() {
    MeshRenderer* r = renderer ? renderer.get() : getComponent<MeshRenderer>();
    if (!r || !r->sharedMaterial()) return;
    r->sharedMaterial()->setTexture("_MainTex", loadPaintTexture(Prefs::getString("carpaint"), kLog));
}

}  // namespace cc::game
