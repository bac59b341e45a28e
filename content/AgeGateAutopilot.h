#pragma once
// The age gate's bot (--autopilot in the first scene): where the gate asks, it scrolls the list
// to the birth year (--birth-year, else an adult's), taps the year and the play button through
// the touch screen, and accepts the consent dialog when it comes. A year the list does not
// hold, or a gate that does not go on, is reported loudly.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc::content {

class AgeGateAutopilot : public Component {
public:
    int birthYear = 0;            // 0: an adult's year
    float giveUpSeconds = 10.0f;  // real seconds a step may take before the bot reports it

    static constexpr int kAdultAge = 30;

    void onUpdate() override;

private:
    enum class Step { WaitForGate, Scrolled, YearTapped, PlayPressed, Done };
    void next(Step s);
    bool tap(const char* element);
    Step step_ = Step::WaitForGate;
    int year_ = 0;
    int framesInStep_ = 0;
    float secondsInStep_ = 0;
    bool lift_ = false;
    Vector2 finger_{0};
};

}  // namespace cc::content
