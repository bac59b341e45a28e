/*
 * Compares height with width and activates one of three layouts, touching an object only when its
 * state has to change.
 */
#include "framework/consent/resolutionCheck.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

namespace cc::VelmoraGDPR {

void resolutionCheck::onUpdate() {
    if (Screen::width() <= 0) return;
    const float r = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    // 1080 by 1920 gives 1.78, portrait; 1024 by 768 gives 0.75, so Cube.
    const bool portrait = r >= 1.5f, landscape = r <= 0.67f;
    auto set = [](const Ref<SceneObject>& o, bool on) {
        if (o && o->activeSelf() != on) o->setActive(on);
    };
    set(Portrait, portrait);
    set(Landscape, landscape);
    set(Cube, !portrait && !landscape);
}

}  // namespace cc::VelmoraGDPR
