/*
 * Scales a rectangle to and fro, computed from the clock alone, so no progress is stored.
 */
#include "game/props/RaziVoduUIButtonPingPong.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace cc::game {

void RaziVoduUIButtonPingPong::onUpdate() {
    ui::RectTransform* rt = recttoanimate.get();
    if (!animate || !rt) return;
    // At multiplier 1, time 1.25 gives 0.75, so the default scale is 1.075.
    const float t = Mathf::PingPong(Time::time() * timemultiplier, 1.0f);
    rt->transform().setLocalScale(Vector3(Mathf::Lerp(StartSize.x, EndSize.x, t), Mathf::Lerp(StartSize.y, EndSize.y, t), 0.0f));
}

}  // namespace cc::game
