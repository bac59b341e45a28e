// How the car answers a child who holds the gas and steers: a table over start speed, steering,
// ground and drive type, on the strongest car of the catalogue (most torque per kilogram).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "CarWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"

using namespace cc;
using cc::test::CarWorld;

namespace {

struct Turn {
    float maxSlip = 0.0f;      // degrees between heading and travel, worst moment
    float yaw = 0.0f;          // heading change, degrees, positive to the right
    float lowestUp = 1.0f;     // the car's up axis, lowest height
    float slipAfterRelease = 0.0f;  // worst slip in the last second after the wheel is let go
    float speedKmh = 0.0f;     // at the end of the turn
};

float headingDegrees(const SceneObject& car) {
    const Vector3 f = car.transform().forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;  // grows turning right (x is right of z)
}

// Settles on the ground, starts at `kmh`, holds full gas with `steer` for `turnSeconds`, then
// lets the wheel go (gas still held) for `releaseSeconds`.
Turn holdGasAndSteer(const char* ground, WheelDrive drive, float kmh, float steer, float turnSeconds = 3.0f,
                     float releaseSeconds = 2.0f) {
    CarWorld w;
    if (auto* box = SceneObject::find("Ground")->getComponent<BoxCollider>())
        box->setSharedMaterial(PhysicMaterial::loadAsset(ground));
    w.control->wheelDrive = drive;
    w.body->setMass(1100.0f);
    w.control->engineTorque = 6000.0f;
    w.control->maxSpeed = 150.0f;
    w.run(0.5f);
    w.body->setVelocity(w.car->transform().forward() * (kmh / 3.6f));
    Turn t;
    float lastHeading = headingDegrees(*w.car);
    auto track = [&] {
        const float hd = headingDegrees(*w.car);
        t.yaw += Mathf::DeltaAngle(lastHeading, hd);
        lastHeading = hd;
        t.lowestUp = std::min(t.lowestUp, w.car->transform().up().y);
    };
    w.drive(1.0f, 0.0f, steer);
    w.run(turnSeconds, [&] {
        track();
        t.maxSlip = std::max(t.maxSlip, w.control->slipAngle());
    });
    t.speedKmh = w.speedMs() * 3.6f;
    w.drive(1.0f, 0.0f, 0.0f);
    float elapsed = 0.0f;
    const float dt = static_cast<float>(w.h.engine().config().frameTime);
    w.run(releaseSeconds, [&] {
        track();
        elapsed += dt;
        if (elapsed > releaseSeconds - 1.0f) t.slipAfterRelease = std::max(t.slipAfterRelease, w.control->slipAngle());
    });
    return t;
}

const char* driveName(WheelDrive d) { return d == WheelDrive::All ? "all" : d == WheelDrive::Rear ? "rear" : "front"; }

}  // namespace

// Asphalt and sand: under 15 degrees between heading and travel, whatever the speed and lock.
// Ice may slide further but never turns round, and lines up again once the wheel is let go.
// Every car drives away from rest, turns the way it is steered (left is left) and stays upright.
TEST(Handling, FullGasAndSteeringKeepTheCarPointingWhereItGoes) {
    for (const char* ground : {"asphalt", "sand", "ice"})
        for (WheelDrive drive : {WheelDrive::All, WheelDrive::Rear, WheelDrive::Front})
            for (float kmh : {0.0f, 40.0f, 80.0f})
                for (float steer : {1.0f, 0.3f, -1.0f}) {
                    const Turn t = holdGasAndSteer(ground, drive, kmh, steer);
                    char what[96];
                    std::snprintf(what, sizeof what, "%s, %s-wheel drive, from %.0f km/h, steer %+.1f", ground,
                                  driveName(drive), kmh, steer);
                    const bool ice = std::string(ground) == "ice";
                    EXPECT_LT(t.maxSlip, ice ? 60.0f : 15.0f) << what;
                    EXPECT_LT(t.slipAfterRelease, 15.0f) << what;
                    EXPECT_GT(t.yaw * steer, 15.0f * std::abs(steer)) << what << ": turned " << t.yaw << " degrees";
                    EXPECT_GT(t.lowestUp, 0.9f) << what;
                    EXPECT_GT(t.speedKmh, 5.0f) << what << ": the car is stuck";
                }
}
