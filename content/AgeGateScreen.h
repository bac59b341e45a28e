#pragma once
// The age gate and the consent dialog of the first scene, on the canvas "Velmora Age
// Verification": the birth-year list with its question, play button and privacy-policy button,
// and in front of it (hidden until asked for) the consent dialog "GDPR" with its statement,
// policy note and accept button. Built inactive: the pre-ad shows it where age verification is
// in force.
namespace cc {
class SceneObject;
}

namespace cc::content {

struct AgeGateScreen {
    SceneObject* canvas = nullptr;   // "Velmora Age Verification"
    SceneObject* gatePanel = nullptr;
    SceneObject* consentDialog = nullptr;  // "GDPR"
};

AgeGateScreen buildAgeGateScreen();

}  // namespace cc::content
