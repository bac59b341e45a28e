/*
 * Moves a wreck through its damage models, one per accepted hit. SetDamage shuts the
 * canreciveDamage gate, shows the next stage and starts recover(), which opens the gate a second
 * later. At the last stage recover() is not started, so the gate stays shut. The gate is also shut
 * by default until onStart opens it and fills unset references from the wreck's own object.
 */
#include "game/hazards/CarDamageHandler.h"

#include "game/hazards/HazardHits.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

void CarDamageHandler::onStart() {
    if (!CarRenderer) CarRenderer = getComponent<MeshRenderer>();
    if (CarRenderer && !CarTex.empty())
        CarRenderer->material()->setMainTexture(CarTex[static_cast<size_t>(Random::Range(0, static_cast<int>(CarTex.size())))]);
    if (!FilterToSwap) FilterToSwap = getComponent<MeshFilter>();
    if (!ColliderToSwap) ColliderToSwap = getComponent<MeshCollider>();
    if (!Audio) Audio = getComponent<AudioSource>();
    canreciveDamage = true;
}

void CarDamageHandler::show(int stage) {
    if (stage < 0 || stage >= static_cast<int>(DamageModel.size()) || !DamageModel[static_cast<size_t>(stage)]) return;
    const std::shared_ptr<Mesh>& model = DamageModel[static_cast<size_t>(stage)];
    if (FilterToSwap) FilterToSwap->setMesh(model);
    // The collider takes one flat index list, so the triangles of all sub-meshes are joined in
    // order.
    if (ColliderToSwap) ColliderToSwap->setMesh(model->vertices, [&] {
        std::vector<int> indices;
        for (int s = 0; s < model->subMeshCount(); ++s)
            for (uint32_t i : model->triangles(s)) indices.push_back(static_cast<int>(i));
        return indices;
    }());
}

void CarDamageHandler::SetDamage(float /*amount*/) {
    if (!canreciveDamage) return;
    canreciveDamage = false;
    if (Audio && !DamageAudio.empty())
        Audio->playOneShot(DamageAudio[static_cast<size_t>(Random::Range(0, static_cast<int>(DamageAudio.size())))]);
    HazardHits::record(sceneObject());
    const int stages = static_cast<int>(DamageModel.size());
    // With 4 models, hits at ID 0 and 1 show stages 1 and 2; the hit at ID 2 falls through to the
    // last stage, 3.
    if (ID < stages - 2) {
        show(++ID);
        startRoutine(recover());
        return;
    }
    // The last stage: the wreck says so and takes no more damage.
    if (Audio && !DamagedVoice.empty()) {
        // Any of the voices (the last one too, unlike an index drawn below length - 1).
        Audio->clip = DamagedVoice[static_cast<size_t>(Random::Range(0, static_cast<int>(DamagedVoice.size())))];
        Audio->play();
    }
    // Without models, stages - 1 is -1: ID is held at 0 and show() returns without touching the
    // mesh.
    ID = std::max(stages - 1, 0);
    show(ID);
}

Routine CarDamageHandler::recover() {
    co_await Seconds{1.0f};
    canreciveDamage = true;
}

}  // namespace cc::game
