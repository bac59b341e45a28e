#pragma once
// Sets how far the game camera sees and where the fog closes in by the device class: index 0
// of each array for a weak device, 1 medium, 2 strong. The class is taken when the component is
// created; the camera and fog are set at its start, once the scene has given it its arrays.
#include <vector>

#include "game/props/DeviceClass.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class Camera;
}

namespace cc::game {

class RaziVoduViewControl : public Component {
public:
    int processorlimit = 2;
    int memorylimit = 512;
    int processormax = 4;  // not used
    Ref<Camera> gamecam;
    std::vector<int> farviewportclipping;
    std::vector<int> fogdensity;  // fog end distances

    void onCreate() override;
    void onStart() override;
    DeviceClass deviceClassFound() const { return class_; }

private:
    DeviceClass class_ = DeviceClass::Weak;
};

}  // namespace cc::game
