#pragma once
// What the car catalogue sets on a drivable car. The car binding of the vehicle package (or a
// stand-in) implements it beside its component; the catalogue finds it with a dynamic cast.
namespace cc::game {

class VehicleTuning {
public:
    virtual ~VehicleTuning() = default;
    virtual void setMaxSpeed(float kmh) = 0;
    virtual void setEngineTorque(float torque) = 0;
    virtual void setMaxEngineRPM(float rpm) = 0;
    virtual void setMass(float kg) = 0;
    // Touch controls (true) or keyboard controls (false).
    virtual void setMobileControls(bool mobile) = 0;
    virtual void setCanControl(bool can) = 0;
};

}  // namespace cc::game
