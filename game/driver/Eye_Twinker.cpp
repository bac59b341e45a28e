/*
 * Drives both eyelids from one countdown, waittime, and one closing amount, Morphamount. Each
 * frame the countdown may raise or lower the amount, which is then clamped and written to both
 * blend shapes. CloseEyes() and OpenEyes() change only the amount, so they show at the next
 * update.
 */
#include "game/driver/Eye_Twinker.h"

#include <algorithm>

#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/core/Random.h"
#include "platform/engine/Time.h"

namespace cc::game {

void Eye_Twinker::onStart() { waittime = TwinkerInterval; }

void Eye_Twinker::CloseEyes() { Morphamount = 100.0f; }
void Eye_Twinker::OpenEyes() { Morphamount = 0.0f; }
void Eye_Twinker::CloseLeftEye() {
    leftEye = true;
    oneEyeLeft_ = EyeCloseTime;
}
void Eye_Twinker::CloseRightEye() {
    rightEye = true;
    oneEyeLeft_ = EyeCloseTime;
}

void Eye_Twinker::onUpdate() {
    const float dt = Time::deltaTime();
    waittime -= dt;
    if (waittime <= 0.1f) waittime = TwinkerInterval;
    // At 60 frames a second the step is 50, so the lids shut in two frames.
    const float step = std::clamp(dt * 3000.0f, 0.0f, 100.0f);
    // Shut quickly near the end of the wait, open again just after.
    if (waittime > 0.1f && waittime < 1.0f) {
        // From 0.9 up the lids surely close and at 0.4 or below they surely open; in between,
        // fresh random thresholds vary the moment.
        if (waittime >= Random::Range(0.6f, 0.9f)) Morphamount += step;
        else if (waittime <= Random::Range(0.4f, 0.7f)) Morphamount -= step;
    }
    Morphamount = std::clamp(Morphamount, 0.0f, 100.0f);
    if (oneEyeLeft_ > 0.0f) {
        oneEyeLeft_ -= dt;
        if (oneEyeLeft_ <= 0.0f) leftEye = rightEye = false;
    }
    if (SkinnedMeshRenderer* face = CharacterMorpher.get()) {
        face->setBlendShapeWeight(EyeMorphCannelL, Morphamount);
        face->setBlendShapeWeight(EyeMorphCannelR, Morphamount);
    }
}

}  // namespace cc::game
