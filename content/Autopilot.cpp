#include "content/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/RaceLevelBuilder.h"
#if defined(CC_HAS_CONTENT_PICKUPPREFABS)
#include "content/PickupPrefabs.h"  // optional
#endif
#include "game/hazards/HazardHits.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "game/level/RaceProgress.h"
#include "platform/core/Slots.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace cc::content {

using namespace cc::game;

namespace {

float signedAngle(Vector3 from, Vector3 to) {
    from.y = to.y = 0;
    if (glm::length(from) < 1e-5f || glm::length(to) < 1e-5f) return 0.0f;
    from = glm::normalize(from);
    to = glm::normalize(to);
    // Positive turns right (clockwise seen from above), as positive steering does.
    return glm::degrees(std::atan2(from.z * to.x - from.x * to.z, glm::dot(from, to)));
}

struct AutopilotChain {
    int lastLevel = 0;
    bool chained = false;  // more than one level was asked for
};

int stuntPointsOfLevel() {
#if defined(CC_HAS_CONTENT_PICKUPPREFABS)
    return stuntPoints();
#else
    return 0;
#endif
}

int airPointsOfLevel() {
#if defined(CC_HAS_CONTENT_PICKUPPREFABS)
    return airPoints();
#else
    return 0;
#endif
}

class AutopilotDriver : public Component {
public:
    void onStart() override {
        if (SceneObject* m = SceneObject::find("Manager")) level_ = m->getComponent<DaveDevudiLevelControl>();
        if (level_) car_ = level_->currentCar;
        if (SceneObject* path = SceneObject::find("TrackPath"))
            for (Transform* c : path->transform().children()) corners_.push_back(c->position());
        for (SceneObject* coin : SceneObject::findObjectsWithTag("Coin")) pickups_.emplace_back(coin);
        // Clocks too: a player who is short of time goes for them.
        for (SceneObject* clock : SceneObject::findObjectsWithTag("Clock")) pickups_.emplace_back(clock);
        // Jump ramps; the stunt kickers beside the racing line are left to the player.
        for (SceneObject* ramp : SceneObject::findObjectsWithTag("ramp"))
            if (ramp->name().rfind("Ramp", 0) == 0) ramps_.emplace_back(ramp);
    }

    void onUpdate() override {
        if (!level_ || !car_) return;
        if (level_->GameIsOver) {
            report();
            return;
        }
        // The race clock of the bot: seconds since the start, and when the third star's coins
        // were in.
        if (level_->GameStartet) raceSeconds_ += Time::deltaTime();
        if (thirdStarAt_ < 0.0f &&
            DaveDevudiLevelControl::starsFor(level_->LevelID, level_->CoinAmount, level_->CoinsToComplete) >= 3)
            thirdStarAt_ = raceSeconds_;
        drive();
        tiltForSteering();
    }

private:
    // A handheld that steers by tilting reads the device's tilt, not the wheel: the bot tilts
    // it by as much as its steering asks for, as a player holding the phone would.
    void tiltForSteering() {
        const RaceCar& car = *car_;
        if (car.controllerType != ControllerType::Mobile || !car.steerWithAccelerometer) return;
        Vector3 tilt = Input::acceleration();
        tilt.x = car.steerInput / std::max(0.01f, car.gyroSensitivity);
        Input::setAcceleration(tilt);
    }

    void drive() {
        RaceCar& car = *car_;
        if (!car.canControl || corners_.size() < 2) {
            car.throttleInput = car.steerInput = car.brakeInput = 0.0f;
            stuck_ = 0.0f;
            return;
        }
        const float dt = Time::deltaTime();
        const Vector3 pos = car.transform().position();
        const float now = car.speed / 3.6f;  // m/s
        Vector3 aim = pointAhead(pos, 7.0f + now * 0.35f);
        // The nearest coin ahead pulls the aim to it while it is close.
        float best = 26.0f;
        for (const Ref<SceneObject>& coin : pickups_) {
            if (!coin || !coin->activeInHierarchy()) continue;
            Vector3 d = coin->transform().position() - pos;
            d.y = 0;
            const float dist = glm::length(d);
            if (dist < best && std::abs(signedAngle(car.transform().forward(), d)) < 50.0f) {
                best = dist;
                aim = coin->transform().position();
            }
        }
        // A ramp ahead is taken straight along its middle, as a player lines up for a jump: a
        // car that meets a ramp at a slant hits its side.
        if (const std::optional<Vector3> line = rampLine(pos, car.transform().forward())) aim = *line;
        const float angle = signedAngle(car.transform().forward(), aim - pos);
        car.steerInput = std::clamp(angle / 30.0f, -1.0f, 1.0f);
        // Slow down ahead of bends: the sharper the road turns in the next stretch, the slower.
        float bend = 0.0f;
        for (float d : {12.0f, 22.0f, 32.0f})
            bend = std::max(bend, std::abs(signedAngle(car.transform().forward(), pointAhead(pos, d) - pos)));
        bend = std::max(bend, std::abs(angle));
        // On ice, as a careful player, a good deal slower.
        const float grip = level_->groundMaterial == "ice" ? 0.75f : 1.0f;
        const float wanted = grip * (bend > 45.0f ? 8.0f : bend > 25.0f ? 11.0f : bend > 12.0f ? 14.0f : 18.0f);
        car.throttleInput = now < wanted ? 1.0f : 0.0f;
        car.brakeInput = now > wanted + 2.0f ? 0.7f : 0.0f;
        // Stuck against something: back away with the wheel turned the other way, as a player
        // would; still stuck after a few tries, the reset button.
        if (backing_ > 0.0f) {
            backing_ -= dt;
            car.throttleInput = 0.0f;
            car.brakeInput = 1.0f;
            car.steerInput = -car.steerInput;
            return;
        }
        stuck_ = std::abs(now) < 1.0f ? stuck_ + dt : 0.0f;
        if (stuck_ > 2.0f) {
            stuck_ = 0.0f;
            if (++tries_ <= 2) {
                backing_ = 1.5f;
            } else {
                tries_ = 0;
                level_->ResetCar();
            }
        }
        if (std::abs(now) > 5.0f) tries_ = 0;
    }

    // Where to aim to meet the next ramp straight: a point on its middle line, ahead of the car,
    // while the ramp lies in front within reach.
    std::optional<Vector3> rampLine(const Vector3& pos, const Vector3& forward) const {
        for (const Ref<SceneObject>& ramp : ramps_) {
            if (!ramp || !ramp->activeInHierarchy()) continue;
            const Vector3 centre = ramp->transform().position();
            Vector3 along = ramp->transform().forward();
            along.y = 0;
            if (glm::length(along) < 1e-4f) continue;
            along = glm::normalize(along);
            Vector3 to = centre - pos;
            to.y = 0;
            const float ahead = glm::dot(to, along);  // how far the ramp's middle lies ahead
            if (ahead < 2.0f || ahead > 40.0f) continue;
            if (glm::dot(glm::normalize(Vector3(forward.x, 0, forward.z)), along) < 0.6f) continue;
            const float aside = std::abs(glm::dot(to, Vector3(along.z, 0, -along.x)));
            if (aside > 8.0f) continue;
            return centre + along * (10.0f - ahead);
        }
        return std::nullopt;
    }

    // The closest point to pos on segment i: its distance, and how far along (0..1).
    std::pair<float, float> onSegment(size_t i, const Vector3& pos) const {
        const Vector3 a = corners_[i], b = corners_[(i + 1) % corners_.size()];
        const Vector3 ab = b - a;
        const float t = std::clamp(glm::dot(pos - a, ab) / std::max(1e-4f, glm::dot(ab, ab)), 0.0f, 1.0f);
        return {glm::length(a + ab * t - pos), t};
    }

    // The point `ahead` metres further along the closed track from where the car is on it. The
    // car's segment is followed from the last one on, so where the road crosses itself (a
    // figure of eight) the bot keeps to its own branch; only a car far from its segment (a
    // respawn) is looked for on the whole loop.
    Vector3 pointAhead(const Vector3& pos, float ahead) {
        const size_t n = corners_.size();
        size_t bestSeg = 0;
        float bestT = 0, bestD = 1e30f;
        auto consider = [&](size_t i) {
            const auto [d, t] = onSegment(i, pos);
            if (d < bestD) bestD = d, bestSeg = i, bestT = t;
        };
        if (segment_ < n)
            for (size_t k = 0; k < 3; ++k) consider((segment_ + k) % n);
        if (segment_ >= n || bestD > 20.0f) {
            bestD = 1e30f;
            for (size_t i = 0; i < n; ++i) consider(i);
        }
        segment_ = bestSeg;
        size_t seg = bestSeg;
        float t = bestT;
        for (int guard = 0; guard < static_cast<int>(2 * n); ++guard) {
            Vector3 a = corners_[seg], b = corners_[(seg + 1) % n];
            const float len = glm::length(b - a);
            const float left = (1.0f - t) * len;
            if (ahead <= left) return a + (b - a) * (t + ahead / std::max(1e-4f, len));
            ahead -= left;
            seg = (seg + 1) % n;
            t = 0.0f;
        }
        return corners_[seg];
    }

    void report() {
        if (reported_) return;
        reported_ = true;
        car_->throttleInput = car_->steerInput = 0.0f;
        int stars = 0;
        for (auto& s : level_->Stars) stars += (s && s->activeSelf()) ? 1 : 0;
        const std::string t3 = thirdStarAt_ < 0.0f ? "-" : std::to_string(static_cast<int>(thirdStarAt_));
        std::printf("level %d: %s stars=%d coins=%d/%d points=%d stunts=%d air=%d t3=%s hits=%d\n", level_->LevelID,
                    level_->MessageText ? level_->MessageText->text.c_str() : "", stars, level_->CoinAmount,
                    level_->CoinsToComplete, level_->Points, stuntPointsOfLevel(), airPointsOfLevel(), t3.c_str(),
                    game::HazardHits::inScene(level_->sceneObject().sceneHandle()));
        std::fflush(stdout);
        const bool completed = stars > 0;
        // "next" leads on at once after level 1 and in a development run, else through the ad
        // service; without it the end screen would wait for ever, so the chain ends here.
        const bool canLeave =
            level_->LevelID == 1 || level_->developmentRun || SceneObject::find("VelmoraVideoAds") != nullptr;
        if (completed && canLeave && level_->LevelID < Slots::current().get<AutopilotChain>().lastLevel &&
            level_->LevelID < level_->maximallevls) {
            level_->LoadNextLevel();  // the end screen's "next" button
            return;
        }
        if (Slots::current().get<AutopilotChain>().chained) {
            // The network ads the stand-in ad service showed on the way (house ads not counted).
            const SimulatedAdNetwork* ads = SimulatedAdNetwork::current();
            std::printf("ads shown=%d\n", ads ? ads->showCount() : 0);
            std::fflush(stdout);
        }
        Engine::get().requestQuit(0);
    }

    Ref<DaveDevudiLevelControl> level_;
    Ref<RaceCar> car_;
    std::vector<Vector3> corners_;
    size_t segment_ = static_cast<size_t>(-1);  // the track segment the car was last on
    std::vector<Ref<SceneObject>> pickups_;
    std::vector<Ref<SceneObject>> ramps_;
    bool reported_ = false;
    float stuck_ = 0.0f;
    float backing_ = 0.0f;  // seconds left of backing away
    int tries_ = 0;         // back-aways since the car last ran freely
    float raceSeconds_ = 0.0f;
    float thirdStarAt_ = -1.0f;
};

}  // namespace

bool installAutopilot(bool autopilot, bool devRun, int firstScene, int lastLevel) {
    setRaceDevelopmentRun(devRun);
    if (!autopilot) return false;
    Slots::current().get<AutopilotChain>().lastLevel = lastLevel;
    Slots::current().get<AutopilotChain>().chained = lastLevel > racescene::levelOfIndex(firstScene);
    if (racescene::isRaceLevel(firstScene)) Prefs::setInt(prefkey::kLoadedLevel, racescene::levelOfIndex(firstScene));
    Scenes::addSceneLoadedListener([](const SceneInfo& s) {
        if (!racescene::isRaceLevel(s.buildIndex)) return;
        SceneObject::create("Autopilot")->addComponent<AutopilotDriver>();
    });
    return true;
}

}  // namespace cc::content
