#pragma once
// Fixes a scene's screen orientation and resolution when the scene starts (on the scene object
// "Velmora_Orientation"). A Landscape scene opened in portrait turns the screen to
// landscape-left with width and height swapped; a Portrait scene opened in landscape the other
// way; a Both scene keeps the orientation and only makes the resolution match it.
#include "platform/engine/Component.h"

namespace cc {

inline constexpr const char* kOrientationObjectName = "Velmora_Orientation";

class Velmora_Orientation : public Component {
public:
    enum class VGP_OrientationType { Portrait = 0, Landscape = 1, Both = 2 };

    VGP_OrientationType orientationType = VGP_OrientationType::Both;

    void onCreate() override;
    // Auto-rotation off; for Both, the resolution is made to match the current orientation.
    void ResetAutorotation();

    // "portrait", "landscape" or "both".
    static const char* orientationText(VGP_OrientationType type);
};

}  // namespace cc
