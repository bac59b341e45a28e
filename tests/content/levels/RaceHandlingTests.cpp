// A child's first race: gas and one arrow key held from the very first frame, played through
// the same scripted input the command line takes. The car circles without spinning out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/level/DaveDevudiLevelControl.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/SceneObject.h"
#include "platform/vehicle/CarController.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using cc::game::DaveDevudiLevelControl;

namespace {

struct Drive {
    float maxSlip = 0.0f;   // worst angle between heading and travel while racing, degrees
    float turned = 0.0f;    // heading change driven on the ground, degrees, positive to the right
    float racing = 0.0f;    // seconds the race ran
};

Drive holdGasAnd(int level, const char* arrow, float seconds) {
    test::RaceLevelRun r;
    r.load(level);  // the script plays from the first frame on
    Harness& h = r.h;
    std::string why;
    auto script = InputScript::parse(std::string("1 key Up down\n1 key ") + arrow + " down\n", why);
    EXPECT_TRUE(script) << why;
    InputScriptPlayer player(h.engine(), *script);
    h.step(2);
    auto* control = SceneObject::find("Manager")->getComponent<DaveDevudiLevelControl>();
    CarController* car = SceneObject::findWithTag("Player")->getComponent<CarController>();
    Drive d;
    const float dt = static_cast<float>(h.engine().config().frameTime);
    auto heading = [&] {
        const Vector3 f = car->transform().forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    };
    float last = heading();
    for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
        h.step();
        const float now = heading();
        if (control->GameStartet) {
            d.racing += dt;
            d.maxSlip = std::max(d.maxSlip, car->slipAngle());
            // A respawn sets the car back on its start heading: that is no turn.
            const float step = Mathf::DeltaAngle(last, now);
            if (car->isGrounded && std::abs(step) < 20.0f) d.turned += step;
        }
        last = now;
    }
    return d;
}

}  // namespace

TEST(RaceHandling, HeldGasAndFullLockNeverSpinTheCar) {
    struct Case {
        int level;
        const char* arrow;
        float slipLimit;
    };
    // Sand, asphalt and ice grounds; ice may slide further but never turns round.
    for (const Case& c : {Case{1, "Right", 15.0f}, Case{1, "Left", 15.0f}, Case{7, "Right", 15.0f},
                          Case{16, "Left", 60.0f}}) {
        const Drive d = holdGasAnd(c.level, c.arrow, 45.0f);
        const std::string what = "level " + std::to_string(c.level) + ", Up and " + c.arrow;
        EXPECT_GT(d.racing, 25.0f) << what;
        EXPECT_LT(d.maxSlip, c.slipLimit) << what;
        // Left is left: the car circles the way the arrow points.
        if (std::string(c.arrow) == "Right") EXPECT_GT(d.turned, 360.0f) << what;
        else EXPECT_LT(d.turned, -360.0f) << what;
    }
}
