/*
 * Runs a boost that lasts as long as the charge in a bar's fill amount. BoostActive refills the
 * bar and sets the boosting flag; each update then drains the bar, pushes the body and shows the
 * flames until the fill falls under kEmpty. While the flag is off, each update stops the sound and
 * hides the bar and flames.
 */
#include "game/stunts/CarBoostSys.h"

#include "game/level/LevelAudio.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelText.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace cc::game {

namespace {
// A fill below this counts as empty. At the default rate of 0.5 a second, a full bar gets there in
// about 1.95 seconds.
constexpr float kEmpty = 0.025f;
constexpr float kMetresPerSecondToMph = 2.2369363f;
}  // namespace

CarBoostSys::CarBoostSys() { on("BoostActive", &CarBoostSys::BoostActive); }

void CarBoostSys::onStart() {
    if (speed) sd = speed->getComponent<LevelText>();
    wcs.clear();
    for (WheelCollider* w : sceneObject().getComponentsInChildren<WheelCollider>(true)) wcs.emplace_back(w);
    body_ = getComponent<Rigidbody>();
    if (boostBar) {
        bar = boostBar->getComponent<LevelImage>();
        if (bar) bar->fillAmount = 1.0f;
    }
    showFlames(false);
    if (barHolder) barHolder->setActive(false);
}

// Without a bar no boost starts here, as the fill is its only timer. Pressing again during a boost
// refills the bar.
void CarBoostSys::BoostActive() {
    if (!bar) return;
    if (audioObj && !audioObj->isPlaying()) audioObj->play();
    bar->fillAmount = 1.0f;
    if (barHolder) barHolder->setActive(true);
    boosting = bar->fillAmount > kEmpty;
}

void CarBoostSys::onUpdate() {
    if (boosting) {
        boostStep(Time::deltaTime());
        return;
    }
    if (audioObj) audioObj->stop();
    if (barHolder) barHolder->setActive(false);
    showFlames(false);
}

void CarBoostSys::boostStep(float dt) {
    // The readout is refreshed only during a boost, since onUpdate calls this step only then.
    if (sd && body_)
        sd->text = std::to_string(Mathf::RoundToInt(Vec::magnitude(body_->velocity()) * kMetresPerSecondToMph));
    if (!bar) {
        boosting = false;
        return;
    }
    bar->color = flameColor;
    // Tests the fill left by the update before, so a Normal boost ends one update after its bar
    // runs low.
    if (bar->fillAmount < kEmpty) {
        boosting = false;
        showFlames(false);
    }
    if (boosting) {
        bar->fillAmount -= consumptionRate * dt;
        for (auto& w : wcs) {
            if (!w || !w->isGrounded() || !body_) continue;
            // Each grounded wheel adds the full push: four wheels at power 50 give an acceleration
            // of 200, and the Speed type doubles it to 400. A car wholly in the air gets none,
            // though its bar still drains.
            body_->addForce(transform().forward() * boostPower, ForceMode::Acceleration);
            if (BoostType == TypeOfBoost::Speed) {
                body_->addForce(transform().forward() * boostPower, ForceMode::Acceleration);
                if (bar->fillAmount < kEmpty) {
                    boosting = false;
                    if (barHolder) barHolder->setActive(false);
                }
            }
        }
        showFlames(true);
    } else {
        // Wheels in the air win a little of the bar back in the frame the boost ends.
        for (auto& w : wcs)
            if (w && !w->isGrounded()) bar->fillAmount += consumptionRate * dt;
        showFlames(false);
    }
}

void CarBoostSys::showFlames(bool on) {
    for (auto& f : flames)
        if (f) f->setActive(on);
}

}  // namespace cc::game
