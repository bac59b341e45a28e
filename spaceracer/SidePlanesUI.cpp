/*
 * Lets one panel object live on and shows its children when two conditions meet: the active scene
 * is listed, which is worked out at start and on scene changes, and the screen is wide enough,
 * which is checked every frame. A small text component that shows and clears a points preference
 * sits beside it.
 */
#include "spaceracer/SidePlanesUI.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Text.h"

namespace cc::spaceracer {

void SidePlanesUI::onCreate() {
    for (SidePlanesUI* other : SceneObject::findObjectsOfType<SidePlanesUI>(true))
        if (other != this && !other->duplicate_) {
            // Set before the destroy call, so that onStart and onUpdate do nothing if they still
            // run on this copy.
            duplicate_ = true;
            destroy(&sceneObject());
            return;
        }
    if (DoNotDestroy && !transform().parent()) dontDestroyOnLoad(&sceneObject());
    Scenes::addActiveSceneChangedListener([this](const SceneInfo&, const SceneInfo& to) { sceneChanged(to.buildIndex); },
                                          this);
}

void SidePlanesUI::onStart() {
    // The listener reports only changes, so the scene already active is evaluated here.
    if (!duplicate_) sceneChanged(Scenes::activeScene().buildIndex);
}

void SidePlanesUI::sceneChanged(int index) {
    ActivatePlanes = std::find(ActivatesOnLevel.begin(), ActivatesOnLevel.end(), index) != ActivatesOnLevel.end();
    if (OnDebug) Log::info("Actual Level: " + std::to_string(index));
}

void SidePlanesUI::onUpdate() {
    if (duplicate_) return;
    // A square screen counts as landscape.
    const bool show = ActivatePlanes && Screen::width() >= Screen::height();
    for (int i = 0; i < 2 && i < transform().childCount(); ++i) {
        SceneObject& side = transform().getChild(i)->sceneObject();
        if (side.activeSelf() != show) side.setActive(show);
    }
}

void ReadPoints::onStart() {
    if (auto* text = getComponent<ui::Text>()) text->text = "Points: " + std::to_string(Prefs::getInt("vmgp_points"));
    Prefs::setInt("vmgp_points", 0);
}

}  // namespace cc::spaceracer
