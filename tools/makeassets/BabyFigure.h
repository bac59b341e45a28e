#pragma once
// The baby driver: a rig (hips, spine, chest, neck, head, eyes, arms, legs) and three skinned
// meshes on it — the body (big round head with cheeks, eyes that blink by the blend shapes
// "blink_L" and "blink_R", hands, shoes), the race suit and the helmet (each its own mesh, so a
// suit or helmet texture can be changed alone). Modelled sitting upright with the hips at the
// origin, facing +Z, arms and legs hanging; IK puts hands and feet where a car wants them.
#include <memory>

#include "content/CarDesigns.h"
#include "platform/anim/Rig.h"
#include "platform/render/Mesh.h"

namespace cc::makeassets {

struct BabyFigure {
    Rig rig;
    std::shared_ptr<Mesh> body, suit, helmet;
};

// The rig is the same at both levels of detail; the race's meshes have about half the rows and
// columns round every part.
BabyFigure babyFigure(content::CarDetail detail = content::CarDetail::Garage);

}  // namespace cc::makeassets
