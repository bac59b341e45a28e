/*
 * Keeps a hit counter per scene handle in the current Slots; record() creates an entry on first
 * use, while inScene() only reads and gives 0 for an unknown scene.
 */
#include "game/hazards/HazardHits.h"

#include <map>

#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"

namespace cc::game::HazardHits {

namespace {
struct Counts {
    std::map<int, int> byScene;
};
}  // namespace

void record(const SceneObject& hazard) { ++Slots::current().get<Counts>().byScene[hazard.sceneHandle()]; }

int inScene(int sceneHandle) {
    const auto& counts = Slots::current().get<Counts>().byScene;
    auto it = counts.find(sceneHandle);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace cc::game::HazardHits
