#pragma once
// The baby's blinking: every TwinkerInterval seconds both eyelid blend shapes close quickly and
// open again; CloseEyes and OpenEyes set the lids at once.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class SkinnedMeshRenderer;
}

namespace cc::game {

class Eye_Twinker : public Component {
public:
    Ref<SkinnedMeshRenderer> CharacterMorpher;
    int EyeMorphCannelL = 0;
    int EyeMorphCannelR = 1;
    float TwinkerInterval = 3.0f;
    float waittime = 0.0f;
    float Morphamount = 0.0f;  // 0 open .. 100 closed
    float EyeCloseTime = 0.3f;
    bool OneEyeTwinker = false;
    bool leftEye = false;
    bool rightEye = false;
    float MorphamountSingleEye = 0.0f;

    void CloseEyes();
    void OpenEyes();
    void CloseLeftEye();
    void CloseRightEye();

    void onStart() override;
    void onUpdate() override;

private:
    float oneEyeLeft_ = 0.0f;  // seconds the one-eye flag stays
};

}  // namespace cc::game
