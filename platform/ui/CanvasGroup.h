#pragma once
// Fades and locks a whole subtree: its alpha multiplies every graphic below it, and it can stop
// the subtree from taking input (interactable) or from being hit at all (blocksRaycasts).
// Groups nest: values multiply / combine unless a group ignores its parents.
#include "platform/engine/Component.h"

namespace cc::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined effect of every enabled group from `obj` up to its root.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const SceneObject& obj);

}  // namespace cc::ui
