/*
 * Turns stored preferences into looks once, at start. A valid outfit number goes through the
 * subclass's key() and textureName() to the shared texture loader, and the buggy component shows
 * one of two bodies.
 */
#include "game/cars/DriverOutfit.h"

#include "game/cars/PaintTexture.h"
#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

namespace {
const Logger kLog("DriverOutfit: ");
}

std::optional<int> outfitNumber(int stored) {
    if (stored < 0 || stored > 11) return std::nullopt;
    return stored % 6 + 1;
}

void DriverOutfitTexture::onStart() {
    const auto number = outfitNumber(Prefs::getInt(key()));
    if (!number) return;
    MeshRenderer* r = renderer ? renderer.get() : getComponent<MeshRenderer>();
    if (!r || !r->sharedMaterial()) return;
    // A failed load leaves the material untouched. The material is the shared one, so other
    // renderers using it change too.
    if (auto tex = loadPaintTexture(textureName(*number), kLog)) r->sharedMaterial()->setMainTexture(tex);
}

void RaziVoduTextureControlBuggy::onStart() {
    const std::string caro = Prefs::getString("caro");
    if (caro != "0" && caro != "1") return;
    if (FirstBody) FirstBody->setActive(caro == "0");
    if (SecondBody) SecondBody->setActive(caro == "1");
}

}  // namespace cc::game
