#pragma once
// Pulls coins towards the car for a while after a magnet was picked up.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class CoinMagnet : public Component {
public:
    float ActiveTime = 10.0f;
    float currentactivetime = 0.0f;
    float attractionradius = 6.0f;
    float LerpSpeed = 10.0f;
    bool Attraction = false;
    std::string cointag = "Coin";
    Ref<SceneObject> carcenter;
    std::vector<Ref<SceneObject>> AttractetCoins;

    void EnableAttraction();
    // A collected coin leaves the list.
    void forget(const SceneObject& coin);
    void onUpdate() override;
};

}  // namespace cc::game
