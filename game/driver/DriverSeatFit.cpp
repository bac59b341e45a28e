/*
 * Watches which child model of the car is active and refits the driver when its steering wheel
 * changes. The first active model with a "SteeringWheel" wins, and fittedTo_ remembers it. Between
 * changes nothing is moved, which leaves the hand targets free for the stunt poses.
 */
#include "game/driver/DriverSeatFit.h"

#include "game/driver/RaziVoduIK.h"
#include "platform/engine/SceneObject.h"

namespace cc::game {

void DriverSeatFit::onUpdate() {
    if (!car) return;
    SceneObject* wheel = nullptr;
    Transform* seatPoint = nullptr;
    for (Transform* model : car->transform().children())
        if (model->sceneObject().activeSelf())
            if (Transform* w = model->find("SteeringWheel")) {
                wheel = &w->sceneObject();
                seatPoint = model->find("Seat");
                break;
            }
    if (!wheel || wheel == fittedTo_.get()) return;
    fittedTo_ = wheel;
    if (seat && seatPoint) seat->transform().setPositionAndRotation(seatPoint->position(), seatPoint->rotation());
    const Transform& w = wheel->transform();
    // Pose 0 must follow the moved hand, or the next stunt would glide back to the old model's
    // grip.
    auto place = [&](const Ref<SceneObject>& hand, const Vector3& at, std::vector<Vector3>* rest) {
        if (!hand) return;
        hand->transform().setPosition(w.transformPoint(at));
        if (rest && !rest->empty()) (*rest)[0] = hand->transform().localPosition();
    };
    place(rightHand, grip, poses ? &poses->StuntRigthHandPosition : nullptr);
    place(leftHand, Vector3(-grip.x, grip.y, grip.z), poses ? &poses->StuntLeftHandPosition : nullptr);
}

}  // namespace cc::game
