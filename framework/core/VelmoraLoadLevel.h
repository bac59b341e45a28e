#pragma once
// Loads a scene the framework's way: records the scene the user came from (and its
// orientation) for the way back, optionally after a video ad, or switches to portrait first.
// Operations are bound to buttons; LoadLevelWithInterstitial waits for the ad's answer.
#include <string>

#include "platform/engine/Component.h"

namespace cc {

class VelmoraLoadLevel : public Component {
public:
    std::string _name;  // the scene to load once the video ad has answered

    void onCreate() override;

    void LoadLevel(int number);
    void LoadLevel(const std::string& name);
    void LoadLevelWithInterstitial(const std::string& name);
    void VelmoraVideoAds();
    void VelmoraVideoAdFinished(bool finished);
    void LoadLevelPortrait(const std::string& name);
    Routine StartSceneAfterWait(std::string name);

private:
    // Stores where the user came from and the orientation of that scene.
    void recordOrigin();
};

}  // namespace cc
