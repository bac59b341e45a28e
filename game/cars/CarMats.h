#pragma once
// On each model body: hands its renderer and texture base name to the car's paint changer.
#include <string>

#include "platform/engine/Component.h"

namespace cc {
class MeshRenderer;
}

namespace cc::game {

class CarMatChanger;

class CarMats : public Component {
public:
    Ref<MeshRenderer> carrenderer;
    std::string currentcar;
    Ref<CarMatChanger> carmatchanger;

    void onStart() override;
};

}  // namespace cc::game
