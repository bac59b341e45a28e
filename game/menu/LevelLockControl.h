#pragma once
// One level button: its number from the "Text" child, a lock until the level is opened, up to
// three "Star" children for the stars earned; a release on an open button starts the level
// behind a video ad when the ad service is there.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc::ui {
class EventTrigger;
}

namespace cc::game {

class LevelLockControl : public Component {
public:
    std::vector<Ref<SceneObject>> Stars;
    Ref<SceneObject> Lock;
    bool Unlocked = false;
    bool FirstLevel = false;
    int StarsEarned = 0;
    int LevelID = 0;
    std::string LevelToLoad;

    void onCreate() override;
    void onStart() override;

    void StartLevel();
    void VelmoraVideoAdFinished(bool videoPlayStatus);

private:
    Ref<ui::EventTrigger> trigger_;
    bool waitingForAd_ = false;
};

}  // namespace cc::game
