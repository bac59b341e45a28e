/*
 * Combines the canvas groups that affect an object by walking from it up through its parents.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace cc::ui {

GroupState groupStateOf(const SceneObject& obj) {
    GroupState s;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        const auto* g = t->sceneObject().getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Tested after this group's own values are applied: it ignores the groups above it, not
        // itself.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace cc::ui
