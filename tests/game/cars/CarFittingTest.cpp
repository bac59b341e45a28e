/*
 * Checks that the seat, exhausts, flames and wheels of a car take their place and size from
 * template objects chosen by the current model. The templates and parts are assigned after
 * buildCar and before the first h.step(), because that step runs the handler's start, which does
 * the first fitting. Later fittings come from stepping through the entries. In the garage the seat
 * is left alone, and stepping hands control to the car after a delay.
 */
#include <unistd.h>

#include "CarFixture.h"
#include "platform/engine/Prefs.h"

namespace cc::test {

using CarFitting = CarFixture;

namespace {
// Per-model template objects: model m sits at x = m + 1.
std::vector<Ref<SceneObject>> templates(const std::string& name, float y) {
    std::vector<Ref<SceneObject>> out;
    for (int m = 0; m < 3; ++m) {
        SceneObject* t = SceneObject::create(name + std::to_string(m));
        t->transform().setLocalPosition(Vector3(m + 1.0f, y, 0.0f));
        // The scale is m + 1 like x, so position and size both tell which model was used, while
        // the y given by the caller tells which list.
        t->transform().setLocalScale(Vector3(1.0f + m));
        out.push_back(t);
    }
    return out;
}
}  // namespace

TEST_F(CarFitting, SeatExhaustsAndWheelsFollowTheModel) {
    // Four paints per model put entries 8 to 11 on model 2, so both stored values name the same
    // car, and x and scale are expected to be 3.
    Prefs::setInt("carcaro", 2);
    Prefs::setInt("currentpaint", 8);
    buildCar(false);
    handler->CockpitPositions = templates("seat", 1.0f);
    handler->ExhusiastL = templates("exl", 2.0f);
    handler->ExhusiastR = templates("exr", 3.0f);
    handler->FrontWheelL = templates("fwl", 4.0f);
    handler->FrontWheelR = templates("fwr", 4.0f);
    handler->RearWheelL = templates("rwl", 5.0f);
    handler->RearWheelR = templates("rwr", 5.0f);
    handler->ChangeExhusiastPos = true;
    handler->changewheel = true;
    auto part = [&](const char* name) { return SceneObject::create(name, car); };
    handler->CockpitPosition = part("Seat");
    handler->ExhuL = part("ExhaustL");
    handler->FireL = part("FireL");
    handler->ExhuR = part("ExhaustR");
    handler->FireR = part("FireR");
    handler->FrontLWheel = part("FL");
    handler->FrontRWheel = part("FR");
    handler->RearLWheel = part("RL");
    handler->RearRWheel = part("RR");
    h.step();
    EXPECT_EQ(handler->CockpitPosition->transform().position(), Vector3(3, 1, 0));
    // The flame goes where the exhaust of its own side goes: y = 2 is the left exhaust list.
    EXPECT_EQ(handler->FireL->transform().position(), Vector3(3, 2, 0));
    EXPECT_EQ(handler->ExhuR->transform().position(), Vector3(3, 3, 0));
    EXPECT_EQ(handler->RearRWheel->transform().localPosition(), Vector3(3, 5, 0));
    EXPECT_EQ(handler->FrontLWheel->transform().localScale(), Vector3(3));

    handler->NextCar();  // entry 9: model 2 paint 2, nothing moves
    EXPECT_EQ(handler->CockpitPosition->transform().position(), Vector3(3, 1, 0));
    // Entry 11 is the last one, paint 4 of model 2. Entry and paint are set together because the
    // step works from both.
    handler->currentpaint = 11;
    handler->currenttexture = 4;
    handler->NextCar();  // wraps to model 0
    EXPECT_EQ(handler->currentmesh, 0);
    EXPECT_EQ(handler->CockpitPosition->transform().position(), Vector3(1, 1, 0));
    EXPECT_EQ(handler->RearLWheel->transform().localScale(), Vector3(1));
}

TEST_F(CarFitting, GarageSeatStaysAndTheCarIsControllableASecondAfterSteppingBack) {
    buildCar(true, true);
    handler->CockpitPositions = templates("seat", 1.0f);
    handler->CockpitPosition = SceneObject::create("Seat", car);
    handler->changewheel = true;
    h.step();
    EXPECT_EQ(handler->CockpitPosition->transform().position(), Vector3(0));
    handler->PrevoiusCar();  // entry 0 back to the last model
    EXPECT_EQ(handler->currentmesh, 2);
    EXPECT_EQ(handler->CockpitPosition->transform().position(), Vector3(0)) << "the garage keeps its seat";
    h.stepSeconds(0.9f);
    // The counter is never reset, so zero here also shows that the start callbacks did not touch
    // control.
    EXPECT_EQ(tuning->canControlCalls, 0);
    h.stepSeconds(0.2f);
    EXPECT_EQ(tuning->canControlCalls, 1);
}

}  // namespace cc::test
