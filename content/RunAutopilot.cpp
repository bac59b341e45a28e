/*
 * Plays the hover race by itself: once a frame onUpdate looks at the run's state and either
 * presses a menu button or steers the truck. Presses wait until the screen has been uncovered long
 * enough, and flags are set only on success, so a failed press is tried again. Steering compares
 * the free distance in parallel lanes and writes the choice to the player. The flags and the
 * continue count belong to one run and are cleared by afterRun, while reportedRun_ survives it so
 * that a finished run is printed once.
 */
#include "content/RunAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/LevelXManager.h"
#include "spaceracer/PowerupManager.h"
#include "spaceracer/SpacerRacerPowerup.h"
#include "spaceracer/RunPlayer.h"

namespace cc::content {

using namespace cc::spaceracer;

namespace {
struct RunBotSwitch {
    bool on = false;
};
constexpr float kLaneStep = 2.0f;
constexpr int kLanesEachSide = 12;
// How long the bot looks at a screen before pressing, as a player would.
constexpr float kReadingTime = 0.6f;

bool shown(const char* path) {
    SceneObject* o = SceneObject::find(path);
    return o && o->activeInHierarchy();
}
}  // namespace

void setRunAutopilotEnabled(bool on) { Slots::current().get<RunBotSwitch>().on = on; }
bool runAutopilotEnabled() { return Slots::current().get<RunBotSwitch>().on; }

void RunAutopilot::afterRun() {
    restartPressed_ = false;
    continuePressed_ = false;
    continuesTaken_ = 0;
    waited_ = 0.0f;
}

bool RunAutopilot::press(const char* path) {
    SceneObject* o = SceneObject::find(path);
    if (!o || !o->activeInHierarchy()) return false;
    auto* b = o->getComponent<ui::Button>();
    if (!b) return false;
    b->onClick.invoke();
    return true;
}

float RunAutopilot::freeAhead(float dx, float reach, uint32_t mask) const {
    const RunPlayer* p = GameSpaceRacerManager::Player();
    const float r = p->collisionRadius + 0.8f;
    // Starting one radius back puts the front of the sphere level with the player's position, so
    // the distance returned for a flat wall is the gap from there to the wall.
    const Vector3 origin = p->transform().position() + Vector3(dx, 0.0f, -r);
    RaycastHit hit;
    if (Physics::sphereCast(origin, r, Vector3(0, 0, 1), hit, reach, mask, QueryTriggerInteraction::Ignore))
        return hit.distance;
    return reach;
}

void RunAutopilot::steer() {
    RunPlayer* p = GameSpaceRacerManager::Player();
    if (!p || !p->sceneObject().activeInHierarchy()) return;
    p->aisteer = true;
    const float speed = std::max(1.0f, p->Speed());
    // Half of the speed multiplier's gain goes into sideways speed: a multiplier of 3 doubles
    // steerSpeed. The floor of 2 keeps the division by side below away from zero.
    const float side = std::max(2.0f, p->steerSpeed * (p->SpeedMultiplier() + 1.0f) / 2.0f);
    // At speed 100 the look-ahead is 180 units; the cap of 260 is reached at speed 150.
    const float reach = std::min(260.0f, speed * 1.6f + 20.0f);
    const uint32_t obstacles = LayerMask::bit(LayerMask::Default);
    float free[2 * kLanesEachSide + 1];
    for (int i = -kLanesEachSide; i <= kLanesEachSide; ++i)
        free[i + kLanesEachSide] = freeAhead(kLaneStep * static_cast<float>(i), reach, obstacles);
    float best = -1e9f;
    int bestLane = 0;
    for (int lane = -kLanesEachSide; lane <= kLanesEachSide; ++lane) {
        // Every lane crossed on the way must stay clear until the truck has passed it.
        bool reachable = true;
        for (int k = lane > 0 ? 1 : -1; lane != 0 && reachable; k += lane > 0 ? 1 : -1) {
            // With side 10 and speed 50, lane 2 is reached after 0.4 s, so it needs more than 24
            // units free. Lane 0 has nothing to cross and always passes, so a lane is always
            // found.
            const float when = kLaneStep * static_cast<float>(std::abs(k)) / side;
            reachable = free[k + kLanesEachSide] > speed * when + 4.0f;
            if (k == lane) break;
        }
        if (!reachable) continue;
        // Each lane sideways costs 3 points, so lane 4 must be about 12 units freer than straight
        // ahead to win. The ring bonus of 25 pays for eight lanes.
        float score = free[lane + kLanesEachSide] - 1.5f * kLaneStep * static_cast<float>(std::abs(lane));
        if (freeAhead(kLaneStep * static_cast<float>(lane), std::min(reach, 60.0f), LayerMask::bit(LayerMask::VMObject1)) <
            60.0f)
            score += 25.0f;  // a ring in this lane
        if (score > best + 0.01f) {
            best = score;
            bestLane = lane;
        }
    }
    const float target = kLaneStep * static_cast<float>(bestLane);
    // Steering eases off near the target: one lane away gives 2/3, two or more give full lock.
    p->aisteering = std::clamp(target / 3.0f, -1.0f, 1.0f);
}

void RunAutopilot::report(int credits) {
    GameSpaceRacerManager* run = GameSpaceRacerManager::instance();
    std::printf("run %d: distance=%lldm record=%lldm credits=%d total=%d continues=%d\n", run->runNumber(),
                static_cast<long long>(std::ceil(run->distance())),
                static_cast<long long>(std::ceil(GameSpaceRacerManager::RecordDistance())), credits,
                GameSpaceRacerManager::TotalCredits(), continuesTaken_);
    std::fflush(stdout);
    ++runsReported;
    reportedRun_ = run->runNumber();
    if (quitWhenDone) Engine::get().requestQuit(0);
}

void RunAutopilot::onUpdate() {
    GameSpaceRacerManager* run = GameSpaceRacerManager::instance();
    if (!run) return;
    // Each pick-up in the log, so a run can be followed (and a frame with an effect found).
    SpacerRacerPowerup* active = PowerupManager::ActivePowerup();
    if (active && active != lastPowerup_.get())
        Log::info("run bot: " + active->infoText + " at frame " + std::to_string(Time::frameCount()));
    lastPowerup_ = active;
    const bool coverUp = shown("RunCanvas/ScreenFade");
    // Unscaled time keeps counting if the game's time scale is zero, and a visible fade starts the
    // wait over.
    waited_ = coverUp ? 0.0f : waited_ + Time::unscaledDeltaTime();
    const bool settled = waited_ >= kReadingTime;
    switch (run->state) {
        case GameState::InMenus:
            if (settled && press("RunCanvas/MainMenu/PlayButton")) waited_ = 0.0f;
            return;
        case GameState::Paused:
            if (settled && press("RunCanvas/PauseMenu/ResumeButton")) waited_ = 0.0f;
            return;
        case GameState::Playing:
            if (restartPressed_) afterRun();  // the new run has begun
            if (!run->continueOffered()) {
                // Cleared once the offer has gone, so a later offer can be answered; until then
                // the flag stops a second press on the same one.
                continuePressed_ = false;
                steer();
                return;
            }
            if (!settled || continuePressed_ || !shown("RunCanvas/RestartMenu")) return;
            if (continuesTaken_ == 0) {  // the first offer is taken
                if (press("RunCanvas/RestartMenu/ContinueButton")) {
                    continuePressed_ = true;
                    ++continuesTaken_;
                    waited_ = 0.0f;
                }
                return;
            }
            {
                // A later offer (a life ring gave another) is declined: the run ends here and
                // its credits are banked on the way to the menu.
                const int credits = run->creditsThisRace;
                if (!press("RunCanvas/RestartMenu/MenuButton")) return;
                report(credits);
                afterRun();
            }
            return;
        case GameState::Dead:
            // The first pass prints the run; a later frame may press restart, and restartPressed_
            // then holds back further presses until Playing calls afterRun.
            if (reportedRun_ != run->runNumber() && shown("RunCanvas/RestartMenu")) {
                report(run->creditsThisRace);
                return;
            }
            // Another run (for long benchmarks); the screen stays up until the new run begins.
            if (reportedRun_ == run->runNumber() && !quitWhenDone && settled && !restartPressed_ &&
                press("RunCanvas/RestartMenu/RestartButton"))
                restartPressed_ = true;
            return;
    }
}

}  // namespace cc::content
