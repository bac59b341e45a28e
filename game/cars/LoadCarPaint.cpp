/*
 * Dresses one renderer in the stored paint at start. The path comes from the preferences, and the
 * loader reports a bad one through this component's logger.
 */
#include "game/cars/LoadCarPaint.h"

#include "game/cars/PaintTexture.h"
#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

namespace {
const Logger kLog("LoadCarPaint: ");
}

void LoadCarPaint::onStart() {
    MeshRenderer* r = renderer ? renderer.get() : getComponent<MeshRenderer>();
    if (!r || !r->sharedMaterial()) return;
    r->sharedMaterial()->setTexture("_Main", loadPaintTexture(Prefs::getString("carpaint"), kLog));
}

}  // namespace cc::game
