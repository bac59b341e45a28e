/*
 * Answers the age gate through queued touches, as a small state machine run once per frame. Each
 * step acts only when the screen shows what it needs and otherwise tries again in the next frame;
 * next() changes the step and restarts its frame and time counts. A tap takes two frames, and the
 * releasing frame does no step work.
 */
#include "content/AgeGateAutopilot.h"

#include <string>

#include "framework/consent/AgeModule.h"
#include "framework/core/FrameworkNames.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiElements.h"

namespace cc::content {

using VelmoraAge::AgeModule;

namespace {
bool shown(const char* name) {
    SceneObject* o = SceneObject::find(name);
    return o && o->activeInHierarchy();
}

// An empty list counts as not asking yet; otherwise the year would be reported as unlisted before
// there are entries to look in.
bool gateAsks() {
    AgeModule* gate = AgeModule::Instance();
    return gate && !gate->cells.empty() && shown("AgePanel");
}
}  // namespace

void AgeGateAutopilot::next(Step s) {
    step_ = s;
    framesInStep_ = 0;
    secondsInStep_ = 0;
}

// A finger down on the element's centre now, up in the next frame.
bool AgeGateAutopilot::tap(const char* element) {
    const std::optional<Vector2> c = ui::uiElementCentre(element);
    if (!c) return false;
    // Turns the y axis over, since touches count from the other edge: on a 720 high screen a
    // centre at 200 becomes 520. Keeping the point lets the release land where the press did.
    finger_ = Vector2(c->x, static_cast<float>(Screen::height()) - c->y);
    Input::queueTouch(0, TouchPhase::Began, finger_);
    lift_ = true;
    return true;
}

void AgeGateAutopilot::onUpdate() {
    // Must stay ahead of the Done test: the tap on the accept button moves to Done at once, and
    // its finger still has to come up.
    if (lift_) {
        Input::queueTouch(0, TouchPhase::Ended, finger_);
        lift_ = false;
        return;
    }
    if (step_ == Step::Done) return;
    ++framesInStep_;
    secondsInStep_ += Time::unscaledDeltaTime();
    // Waiting for the gate has no limit, as it may never ask.
    if (step_ != Step::WaitForGate && secondsInStep_ > giveUpSeconds) {
        Log::error("Autopilot: the age gate did not go on after the birth year " + std::to_string(year_));
        next(Step::Done);
        return;
    }
    switch (step_) {
    case Step::WaitForGate:
        if (!gateAsks()) return;
        // With no year given, a gate year of 2020 yields 2020 - 30 = 1990.
        year_ = birthYear > 0 ? birthYear : AgeModule::gateYear() - kAdultAge;
        if (!AgeModule::Instance()->cellOf(year_)) {
            Log::error("Autopilot: the age gate lists no year " + std::to_string(year_));
            next(Step::Done);
            return;
        }
        AgeModule::Instance()->scrollTo(year_);
        next(Step::Scrolled);
        return;
    case Step::Scrolled:
        // The list settles where it was sent before the finger comes down.
        if (framesInStep_ < 3) return;
        if (tap(("YEAR " + std::to_string(year_)).c_str())) {
            Log::info("Autopilot: picked the birth year " + std::to_string(year_));
            next(Step::YearTapped);
        }
        return;
    case Step::YearTapped:
        if (shown("PlayButton") && tap("PlayButton")) next(Step::PlayPressed);
        return;
    case Step::PlayPressed:
        if (shown(kConsentDialogObjectName)) {
            if (framesInStep_ > 1 && tap("AcceptButton")) {
                Log::info("Autopilot: accepted the consent");
                next(Step::Done);
            }
        } else if (!shown(kAgeGateObjectName) || !shown("AgePanel")) {
            next(Step::Done);  // under 16: no consent to give
        }
        return;
    case Step::Done:
        return;
    }
}

}  // namespace cc::content
