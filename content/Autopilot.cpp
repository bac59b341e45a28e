#include "content/Autopilot.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "content/RaceLevelBuilder.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Transform.h"

namespace cc::content {

using namespace cc::game;

namespace {

constexpr int kFirstRaceScene = 3;
constexpr int kLastRaceScene = 22;

float signedAngle(Vector3 from, Vector3 to) {
    from.y = to.y = 0;
    if (glm::length(from) < 1e-5f || glm::length(to) < 1e-5f) return 0.0f;
    from = glm::normalize(from);
    to = glm::normalize(to);
    // Positive turns right (clockwise seen from above), as positive steering does.
    return glm::degrees(std::atan2(from.z * to.x - from.x * to.z, glm::dot(from, to)));
}

class AutopilotDriver : public Component {
public:
    void onStart() override {
        if (SceneObject* m = SceneObject::find("Manager")) level_ = m->getComponent<DaveDevudiLevelControl>();
        if (level_) car_ = level_->currentCar;
        if (SceneObject* path = SceneObject::find("TrackPath"))
            for (Transform* c : path->transform().children()) corners_.push_back(c->position());
    }

    void onUpdate() override {
        if (!level_ || !car_) return;
        if (level_->GameIsOver) {
            report();
            return;
        }
        drive();
    }

private:
    void drive() {
        RaceCar& car = *car_;
        if (!car.canControl || corners_.size() < 2) {
            car.throttleInput = car.steerInput = 0.0f;
            return;
        }
        const Vector3 pos = car.transform().position();
        Vector3 aim = pointAhead(pos, 9.0f + car.speed / 3.6f * 0.4f);
        // A coin close ahead pulls the aim to it.
        float best = 22.0f;
        for (SceneObject* coin : SceneObject::findObjectsWithTag("Coin")) {
            Vector3 d = coin->transform().position() - pos;
            d.y = 0;
            const float dist = glm::length(d);
            if (dist < best && std::abs(signedAngle(car.transform().forward(), d)) < 40.0f) {
                best = dist;
                aim = coin->transform().position();
            }
        }
        const float angle = signedAngle(car.transform().forward(), aim - pos);
        car.steerInput = std::clamp(angle / 25.0f, -1.0f, 1.0f);
        const float bend = std::abs(signedAngle(car.transform().forward(), pointAhead(pos, 28.0f) - pos));
        const float wanted = bend > 50.0f ? 11.0f : bend > 25.0f ? 15.0f : 24.0f;  // m/s
        const float now = car.speed / 3.6f;
        car.throttleInput = now < wanted ? 1.0f : 0.0f;
        car.brakeInput = now > wanted + 3.0f ? 0.6f : 0.0f;
    }

    // The point `ahead` metres further along the closed track from the closest point to pos.
    Vector3 pointAhead(const Vector3& pos, float ahead) {
        const size_t n = corners_.size();
        size_t bestSeg = 0;
        float bestT = 0, bestD = 1e30f;
        for (size_t i = 0; i < n; ++i) {
            Vector3 a = corners_[i], b = corners_[(i + 1) % n];
            Vector3 ab = b - a;
            float t = std::clamp(glm::dot(pos - a, ab) / std::max(1e-4f, glm::dot(ab, ab)), 0.0f, 1.0f);
            float d = glm::length(a + ab * t - pos);
            if (d < bestD) bestD = d, bestSeg = i, bestT = t;
        }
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
        std::printf("level %d: %s stars=%d coins=%d/%d points=%d\n", level_->LevelID,
                    level_->MessageText ? level_->MessageText->text.c_str() : "", stars, level_->CoinAmount,
                    level_->CoinsToComplete, level_->Points);
        std::fflush(stdout);
        Engine::get().requestQuit(0);
    }

    Ref<DaveDevudiLevelControl> level_;
    Ref<RaceCar> car_;
    std::vector<Vector3> corners_;
    bool reported_ = false;
};

}  // namespace

bool installAutopilot(bool autopilot, bool devRun, int firstScene) {
    setRaceDevelopmentRun(devRun);
    if (!autopilot) return false;
    if (firstScene >= kFirstRaceScene && firstScene <= kLastRaceScene) Prefs::setInt("loadedlevel", firstScene - 2);
    Scenes::addSceneLoadedListener([](const SceneInfo& s) {
        if (s.buildIndex < kFirstRaceScene || s.buildIndex > kLastRaceScene) return;
        SceneObject::create("Autopilot")->addComponent<AutopilotDriver>();
    });
    return true;
}

}  // namespace cc::content
