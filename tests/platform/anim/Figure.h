#pragma once
// A small humanoid test figure: a rig in figure space with slightly bent elbows and knees, its
// bone objects under a "Figure" object, and an Animator with an optional controller.
#include <functional>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/engine/SceneObject.h"

namespace cc::testing {

inline Rig testRig() {
    Rig r;
    const int hips = r.add("Hips", -1, {0, 0.6f, 0});
    const int spine = r.add("Spine", hips, {0, 0.1f, 0});
    const int chest = r.add("Chest", spine, {0, 0.1f, 0});
    const int neck = r.add("Neck", chest, {0, 0.1f, 0});
    const int head = r.add("Head", neck, {0, 0.08f, 0});
    r.add("LeftEye", head, {-0.03f, 0.05f, 0.08f});
    r.add("RightEye", head, {0.03f, 0.05f, 0.08f});
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.0f : 1.0f;
        const std::string s = side == 0 ? "Left" : "Right";
        const int upperArm = r.add(s + "UpperArm", chest, {0.12f * x, 0.08f, 0});
        const int lowerArm = r.add(s + "LowerArm", upperArm, {0, -0.2f, -0.02f});
        r.add(s + "Hand", lowerArm, {0, -0.2f, 0.02f});
        const int upperLeg = r.add(s + "UpperLeg", hips, {0.08f * x, -0.05f, 0});
        const int lowerLeg = r.add(s + "LowerLeg", upperLeg, {0, -0.22f, 0.02f});
        r.add(s + "Foot", lowerLeg, {0, -0.22f, -0.02f});
    }
    return r;
}

struct Figure {
    SceneObject* root = nullptr;
    Animator* animator = nullptr;
    std::vector<SceneObject*> bones;
    Transform& bone(const std::string& name) const {
        for (SceneObject* b : bones)
            if (b->name() == name) return b->transform();
        return root->transform();
    }
};

inline Figure makeFigure(std::shared_ptr<AnimatorController> controller = nullptr) {
    Figure f;
    f.root = SceneObject::create("Figure");
    f.bones = testRig().build(*f.root);
    f.animator = f.root->addComponent<Animator>();
    f.animator->runtimeAnimatorController = std::move(controller);
    return f;
}

// Sets IK goals from a callback each IK pass.
class IKScript : public Component, public AnimatorIKReceiver {
public:
    std::function<void(Animator&)> fn;
    void onAnimatorIK(int) override {
        if (fn) fn(*getComponent<Animator>());
    }
};

}  // namespace cc::testing
