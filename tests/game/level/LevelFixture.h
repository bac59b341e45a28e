#pragma once
// A small race level built in code: the level controller on "Manager" with its screen, a car
// with a stabiliser, the spawn point, the island and a few coins, on a headless engine.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/level/BeepSound.h"
#include "game/level/CarStabilizer.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelSlider.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"

namespace cc::game::testing {

struct LevelFixture {
    explicit LevelFixture(const std::string& device = "desktop");

    // Builds the level (as scene index level + 2 would) and runs its first frame.
    void build(int loadedLevel, bool storeLevel = true);
    // Picks the medium mode, then runs the countdown until the race is on.
    void startRace();
    void runUntilOver();
    // Scene settings applied before the level starts.
    std::function<void(DaveDevudiLevelControl&)> beforeStart;

    Harness h;
    DaveDevudiLevelControl* level = nullptr;
    RaceCar* car = nullptr;
    CarStabilizer* stabiliser = nullptr;
    BeepSound* beep = nullptr;
    LevelText *timeText = nullptr, *coinText = nullptr, *pointText = nullptr, *message = nullptr,
              *countDown = nullptr, *feedback = nullptr, *endCoins = nullptr, *endPoints = nullptr;
    SceneObject *gameUI = nullptr, *menuUI = nullptr, *endUI = nullptr, *carUI = nullptr, *countHolder = nullptr,
                *continueMenu = nullptr, *modeWindow = nullptr, *hint = nullptr, *nextButton = nullptr,
                *resetButton = nullptr, *record = nullptr, *stars[3] = {};
    LevelImage *tilt = nullptr, *wheel = nullptr, *ring = nullptr;
    LevelSlider* slider = nullptr;
    std::shared_ptr<Material> islandMat, trackMat;
    SceneObject* adService = nullptr;
};

// Answers every video-ad request at once, as the ad service does when no ad is shown.
class InstantAdService : public Component {
public:
    InstantAdService() { on("VelmoraShowVideoAd", &InstantAdService::show); }
    void show(const Value& sender) {
        ++requests;
        if (auto* o = sender.as<SceneObject>()) o->sendMessage("VelmoraVideoAdFinished", Value(true));
    }
    int requests = 0;
};

// The ad service object, kept across scene loads as the framework keeps it.
InstantAdService* makeAdService();

// Build settings of 23 empty scenes; every scene load is added to `loaded` by build index.
void recordSceneLoads(std::vector<int>& loaded);

}  // namespace cc::game::testing
