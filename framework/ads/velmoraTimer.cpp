#include "framework/ads/velmoraTimer.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

namespace cc {

void velmoraTimer::onEnable() { startRoutine(ring()); }

Routine velmoraTimer::ring() {
    auto* image = getComponent<ui::Image>();
    float start = Time::time();
    float end = start + time;
    if (image) image->fillAmount = 0;
    pauseSeen_ = false;
    while (Time::time() < end) {
        // A pause moves the end, as it restarts the countdown; the ring then fills more slowly
        // and is full when the countdown ends.
        if (pauseCounting || pauseSeen_) {
            end = Time::time() + time;
            pauseSeen_ = false;
        } else if (image && end > start) {
            image->fillAmount = (Time::time() - start) / (end - start);
        }
        co_await NextFrame{};
    }
    if (image) image->fillAmount = 1;
}

}  // namespace cc
