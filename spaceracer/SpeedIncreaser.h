#pragma once
// On a section: each time the section starts, the player goes `increaseFactor` times faster
// and the run says so.
#include <string>

#include "platform/engine/Component.h"

namespace cc::spaceracer {

class SpeedIncreaser : public Component {
public:
    float increaseFactor = 1.1f;
    std::string message = "Speed Increased!";

    SpeedIncreaser() { on("OnSectionStarted", &SpeedIncreaser::OnSectionStarted); }
    void OnSectionStarted();
};

}  // namespace cc::spaceracer
