#pragma once
// The car catalogue: one entry per (model, paint) pair, ordered model by model with
// `texturespercar` entries each. Steps through the entries, shows the matching model, fits the
// seat, exhausts and wheels to it, stores the choice and, in a race, tunes the car.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc {
class Material;
}

namespace cc::game {

class CarMatChanger;
class VehicleTuning;

class CarMeshHandler : public Component {
public:
    // Starts before the components that capture the car's tuning at their own start.
    int executionOrder() const override { return -50; }

    int currentmesh = 0;
    int currenttexture = 1;  // 1 .. texturespercar
    int currentpaint = 0;    // catalogue entry
    int texturespercar = 10;

    // Per entry.
    std::vector<bool> locked;
    std::vector<int> price;
    std::vector<std::string> cartypename;
    std::vector<float> CarMass;
    std::vector<float> CarMaxEnginePower;
    std::vector<float> CarMaxSpeed;
    std::vector<float> CarHighRPM;
    // Carried for the scenes, not used.
    std::vector<float> CarLowRPM, CarMaxBrake, RearSpringDistance, FrontSpringDistance;
    std::vector<float> RearWheelRadiusMultiplier, FrontWheelRadiusMultiplier, RearDamper, FrontDamper;
    std::vector<std::shared_ptr<Material>> carmat;
    bool ChangeCenterOfMass = false;
    Ref<SceneObject> CenterOfMass;
    std::vector<Vector3> COMPositions;
    std::vector<Vector3> LightPositions;

    // Per model.
    std::vector<Ref<SceneObject>> CarMeshes;
    std::vector<Ref<SceneObject>> CockpitPositions;
    std::vector<Ref<SceneObject>> ExhusiastL, ExhusiastR;
    std::vector<Ref<SceneObject>> RearWheelL, RearWheelR, FrontWheelL, FrontWheelR;
    std::vector<std::string> carnames;

    bool mainscene = false;
    Ref<Component> carcontrol;  // implements VehicleTuning
    Ref<Component> CarRigid;    // implements VehicleTuning (mass)
    Ref<SceneObject> CockpitPosition;
    Ref<SceneObject> RearRWheel, RearLWheel, FrontRWheel, FrontLWheel;
    Ref<SceneObject> ExhuL, ExhuR, FireL, FireR;
    bool changewheel = false;
    bool ChangeExhusiastPos = false;
    bool currentislocked = false;
    int currrentprice = 0;
    std::string cardescription;
    Ref<CarMatChanger> carmathandler;
    std::string carpaint;
    int texid = 1;

    void onStart() override;

    void NextCar();
    void PrevoiusCar();
    void Unlock();
    bool BothIt();
    void SaveData();
    std::string CarName();
    float CurrentWeigth() const;
    float CurrentSpeed() const;
    float CurrentEnginePower() const;

    // Number of catalogue entries (the scene's lock array).
    int entryCount() const { return static_cast<int>(locked.size()); }
    // A missing entry counts as locked.
    bool isLocked(int entry) const;
    int priceOf(int entry) const;
    // Shows catalogue entry `entry` with its model, fitted parts and paint (out of range: no change).
    void selectEntry(int entry);
    // Whether every entry shows as owned in this build.
    static bool undergroundEdition();

private:
    void showModel();
    void fitToModel();
    void applyTuning();
    void refreshEntry();
    Routine restoreControlLater();
};

}  // namespace cc::game
