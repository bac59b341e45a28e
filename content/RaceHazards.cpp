/*
 * Builds the hazards of a race level and puts them on the track. placeHazards moves each layout
 * entry onto the nearest stretch of road, has the matching make function build it there, and
 * numbers its name. It then finds the catapult pieces, catapult volumes and crates by their tags
 * and equips them, and finishes with the car's wheels. The track and its pickups must therefore
 * stand before it runs. The make functions build the shape, collider and tag, and hand sounds,
 * effects and hidden spawn objects to the game components that act on a hit.
 */
#include "content/RaceHazards.h"

// Every hazard is built from generated shapes and the "hazards/" sounds and pictures of the
// asset generator; a missing asset leaves the hazard silent or plain, never missing.
#include <cmath>
#include <limits>

#include "content/PickupPrefabs.h"
#include "content/RaceLevelParts.h"
#include "content/RaceLevelWorld.h"
#include "content/RaceRoad.h"
#include "game/hazards/BreakableProp.h"
#include "game/hazards/CarDamageHandler.h"
#include "game/hazards/CatapultControl.h"
#include "game/hazards/DestroyAfterTime.h"
#include "game/hazards/MineHandler.h"
#include "game/hazards/RaziVoduBoxToItem.h"
#include "game/hazards/RaziVoduTotem.h"
#include "game/hazards/RaziVoduWheelColliderDamage.h"
#include "game/hazards/VMBasicMeshExploder.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture2D.h"

namespace cc::content {

namespace {

// Emits its burst once when it starts (the effect templates are copied where a hazard acts).
class EmitOnStart : public Component {
public:
    // Read when the component starts, so burstTemplate can still replace the default after adding
    // it.
    int count = 20;
    void onStart() override {
        if (auto* ps = getComponent<ParticleSystem>()) ps->emit(count);
    }
};

std::shared_ptr<AudioClip> sound(const std::string& name) { return Assets::load<AudioClip>("hazards/" + name); }

// With playOnAwake off the source stays silent until a hazard plays something on it. Each call
// adds a new source to `o`.
AudioSource* quietSource(SceneObject& o) {
    auto* a = o.addComponent<AudioSource>();
    a->playOnAwake = false;
    a->volume = 0.6f;
    return a;
}

// A burst of puffs (or sparks) that removes itself.
SceneObject* burstTemplate(const std::string& name, const char* picture, const Color& tint, int count, float speed) {
    SceneObject* t = SceneObject::createTemplate(name);
    auto* ps = t->addComponent<ParticleSystem>();
    // Looping and steady emission are both off, so the particles come from EmitOnStart alone, in
    // one go.
    ps->loop = false;
    ps->emissionRate = 0.0f;
    ps->startLifetime = 0.9f;
    ps->startSpeed = speed;
    ps->startSize = 1.1f;
    ps->spreadAngle = 80.0f;
    // Negative gravity lets the puffs drift upwards.
    ps->gravityModifier = -0.1f;
    ps->startColor = tint;
    ps->material = std::make_shared<Material>("Particles/Alpha Blended");
    ps->material->setMainTexture(Assets::load<Texture2D>(std::string("hazards/") + picture));
    ps->material->setColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    // The cap equals the burst size, so the whole burst fits and nothing is cut off.
    ps->maxParticles = count;
    t->addComponent<EmitOnStart>()->count = count;
    // The wait of 1.5 s is longer than the particle lifetime of 0.9 s, so the puffs are gone
    // before their object is removed.
    t->addComponent<game::DestroyAfterTime>()->waitTime = 1.5f;
    return t;
}

// A long low hump a car drives over: `top` of its length flat at `height`.
std::shared_ptr<Mesh> hump(float width, float length, float height, float top) {
    auto m = std::make_shared<Mesh>();
    // Half sizes, as the shape is centred on its origin in x and z. For the first wreck stage l is
    // 2.2 and t is 1.2, so each ramp climbs 0.45 over a length of 1.0. `top` has to stay below
    // `length`, or the ramps fold over.
    const float w = width * 0.5f, l = length * 0.5f, t = top * 0.5f;
    // The vertices run in left and right pairs from back to front: foot, top edge, top edge, foot.
    // The index list below relies on this order. The underside gets no triangles, since it lies on
    // the road.
    m->vertices = {{-w, 0, -l}, {w, 0, -l}, {-w, height, -t}, {w, height, -t},
                   {-w, height, t}, {w, height, t},  {-w, 0, l},      {w, 0, l}};
    // Ramp up, flat top, ramp down, two sides.
    m->setTriangles({0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7, 0, 6, 2, 2, 6, 4, 1, 3, 7, 3, 5, 7});
    m->recalculateNormals();
    m->recalculateBounds();
    return m;
}

// The mesh keeps unsigned indices while the collider takes a vector of int. Submesh 0 is enough
// here because hump() fills no other.
std::vector<int> indicesOf(const Mesh& m) {
    std::vector<int> out;
    for (uint32_t i : m.triangles(0)) out.push_back(static_cast<int>(i));
    return out;
}

// The nearest stretch of road to a layout place, its offset from the middle kept inside the road.
struct RoadSpot {
    // Lies on the road surface, raised by kRoadLift, when the road has samples.
    Vector3 point;
    float heading;  // along the road
};

// Picks the nearest road sample, splits the place's offset from it into a sideways part and drops
// the part along the road. The result therefore always sits level with a sample, at the road's
// height and not at the layout's.
RoadSpot onRoad(const LayoutPlace& place, const RoadShape& road, bool atTheEdge = false) {
    const RoadSample* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const RoadSample& s : road.samples) {
        // Distance is taken in plan only, so a difference in height does not change the choice. On
        // a tie the earlier sample stays, because the comparison is strict.
        const float d = std::hypot(place.x - s.centre.x, place.z - s.centre.z);
        if (d < bestD) bestD = d, best = &s;
    }
    // A road without samples leaves the place where the layout put it, with its own height and
    // heading.
    if (!best) return {Vector3(place.x, place.y, place.z), place.heading};
    // Signed offset along the road's right vector: positive to the right of the middle, negative
    // to the left. With the centre at x = 10, right pointing along +x and the place at x = 13, it
    // is 3.
    const float side = glm::dot(Vector3(place.x, 0, place.z) - Vector3(best->centre.x, 0, best->centre.z), best->right);
    // Leaves 1.5 between the spot and the road's edge: with a half width of 5, an offset of 4.2 is
    // pulled in to 3.5. The max with zero matters on a road narrower than 3, because std::clamp
    // needs its lower bound not to exceed its upper one.
    const float keep = std::max(0.0f, road.halfWidth - 1.5f);
    // At the edge: on the side the layout puts it, poking a little onto the road.
    const float offset = atTheEdge ? (side < 0 ? -1.0f : 1.0f) * (road.halfWidth + 0.2f) : std::clamp(side, -keep, keep);
    // For an edge spot with a half width of 5 and a side of -2 the offset is -5.2. A totem 1.1
    // wide, standing square to the road, then reaches in to 4.65, so 0.35 of it is over the road.
    // A side of exactly 0 goes to the right.
    const Vector3 p = best->centre + best->right * offset + Vector3(0, kRoadLift, 0);
    // atan2 with x first measures the heading from +z towards +x: a road running along +z gives 0
    // degrees, one along +x gives 90.
    return {p, glm::degrees(std::atan2(best->forward.x, best->forward.z))};
}

}  // namespace

// The root carries the tag, the trigger and the handler, while the shell and cap are only its
// looks. Before level 6 the throw stays at its base strength, because the level difference is
// clamped at zero.
SceneObject* makeMine(const Vector3& at, int level) {
    SceneObject* mine = SceneObject::create("Mine");
    mine->setTag("mine");
    mine->transform().setPosition(at);
    SceneObject* shell = meshObject("Shell", MeshShapes::sphere(0.6f, 16, 8), material("Diffuse", rgb(200, 45, 40)), mine);
    shell->transform().setLocalScale(Vector3(1.0f, 0.45f, 1.0f));
    SceneObject* cap = meshObject("Cap", MeshShapes::cylinder(0.18f, 0.2f, 10), material("Diffuse", rgb(255, 220, 60)), mine);
    cap->transform().setLocalPosition(Vector3(0, 0.28f, 0));
    // The trigger lets the car drive into the mine instead of stopping at it. Its height of 1.6 is
    // centred at 0.8, so it reaches from the ground upwards.
    auto* trigger = mine->addComponent<BoxCollider>();
    trigger->setSize(Vector3(2.2f, 1.6f, 2.2f));
    trigger->setCenter(Vector3(0, 0.8f, 0));
    trigger->setIsTrigger(true);
    auto* handler = mine->addComponent<game::MineHandler>();
    handler->Radius = 3.0f;
    // Later levels throw harder: 6 m/s at the mine on level 6, 9 on level 20; from a blast
    // centre well below the mine, so the car hops up rather than being knocked over.
    handler->ExplosionStrength = 6.0f + 0.2f * static_cast<float>(std::max(0, level - 6));
    handler->upwardsModifier = 4.0f;
    handler->explosion = burstTemplate("MineExplosion", "smoke", Color(1.0f, 0.75f, 0.45f, 1.0f), 24, 5.0f);
    handler->ExplosionAudio = quietSource(*mine);
    handler->ExplosionSound = sound("explosion");
    return mine;
}

// A solid post: its collider is no trigger, so the car really hits it. `at` is the point on the
// ground, and the cube is raised by half its height of 3 to stand on it.
SceneObject* makeTotem(const Vector3& at, float heading) {
    auto look = material("Diffuse", Color(1, 1, 1));
    SceneObject* totem = meshObject("Totem", MeshShapes::cube(Vector3(1.1f, 3.0f, 1.1f)), look);
    totem->setTag("totem");
    totem->transform().setPosition(at + Vector3(0, 1.5f, 0));
    totem->transform().setRotation(headingRotation(heading));
    totem->addComponent<BoxCollider>()->setSize(Vector3(1.1f, 3.0f, 1.1f));
    auto* t = totem->addComponent<game::RaziVoduTotem>();
    t->ActiveTexture = Assets::load<Texture2D>("hazards/totem_active");
    t->InactiveTexture = Assets::load<Texture2D>("hazards/totem_used");
    t->HitFX = burstTemplate("TotemSparks", "spark", Color(1, 0.9f, 0.5f, 1), 16, 4.0f);
    // Sits 1.2 above the totem's middle, which is 2.7 above the ground and near the top.
    SceneObject* fxAt = SceneObject::create("HitEffectPos", totem);
    fxAt->transform().setLocalPosition(Vector3(0, 1.2f, 0));
    t->HitEffectPos = fxAt;
    // The dropped coin: an ordinary coin, kept hidden as the template.
    SceneObject* coin = makeCoin("TotemCoin", at);
    // Switched off at once, or the template itself would lie at the totem's foot as a coin to
    // collect.
    coin->setActive(false);
    t->coin = coin;
    t->HitAudio = quietSource(*totem);
    t->HitSound = sound("totem");
    return totem;
}

// The box starts 9 above the road with a body of its own, so it falls to the spot. placeHazards
// tags the road and the island "Ground" for that landing.
SceneObject* makeItemBox(const Vector3& at) {
    SceneObject* box = meshObject("ItemBox", MeshShapes::cube(Vector3(1.2f)), material("Diffuse", rgb(250, 180, 60)));
    box->setTag("itembox");
    box->transform().setPosition(at + Vector3(0, 9.0f, 0));
    box->addComponent<BoxCollider>()->setSize(Vector3(1.2f));
    box->addComponent<Rigidbody>()->setMass(20.0f);
    // It turns into a helmet: points for whoever drives through it (a clock would lengthen the race).
    SceneObject* item = makeHelmet(at);
    // The helmet waits inactive on the road below, so nobody can collect it while the box is still
    // in the air.
    item->setActive(false);
    box->addComponent<game::RaziVoduBoxToItem>()->ItemToSpawn = item;
    return box;
}

SceneObject* makeWreck(const Vector3& at, float heading) {
    // Three stages, each flatter than the last.
    std::vector<std::shared_ptr<Mesh>> stages = {hump(2.0f, 4.4f, 0.45f, 2.4f), hump(2.1f, 4.4f, 0.3f, 2.6f),
                                                 hump(2.2f, 4.4f, 0.15f, 2.8f)};
    SceneObject* wreck = meshObject("Wreck", stages[0], material("Diffuse", rgb(120, 150, 190)));
    wreck->setTag("demolition");
    wreck->transform().setPosition(at);
    wreck->transform().setRotation(headingRotation(heading));
    // The collider is made from the same first stage that is shown, so the wheels meet the surface
    // the player sees.
    wreck->addComponent<MeshCollider>()->setMesh(stages[0]->vertices, indicesOf(*stages[0]));
    auto* damage = wreck->addComponent<game::CarDamageHandler>();
    damage->DamageModel = stages;
    // A clip that does not load is left out, so the list holds no null entries but can be shorter
    // than three. Code that picks from it should go by its size.
    for (int i = 0; i < 3; ++i)
        if (auto c = sound("crunch" + std::to_string(i))) damage->DamageAudio.push_back(c);
    for (int i = 0; i < 3; ++i)
        if (auto c = sound("damaged" + std::to_string(i))) damage->DamagedVoice.push_back(c);
    damage->Audio = quietSource(*wreck);
    damage->CarTex = {Texture2D::white()};
    return wreck;
}

// Shared by the breakable props made here and the layout's crates. It adds no collider, so the
// prop must bring its own. Each call adds both components again, so use it once per prop;
// makeBreakable tags its prop "breakable", which keeps it out of the crate loop in placeHazards.
void makeBreakOnHit(SceneObject& prop) {
    auto* exploder = prop.addComponent<game::VMBasicMeshExploder>();
    exploder->type = game::ExplosionType::Visual;
    exploder->useGravity = true;
    exploder->minSpeed = 3.0f;
    exploder->maxSpeed = 7.0f;
    // The pieces stay for 0.6 s and then fade over 1.2 s, 1.8 s in all.
    exploder->fadeWaitTime = 0.6f;
    exploder->fadeTime = 1.2f;
    auto* breaks = prop.addComponent<game::BreakableProp>();
    breaks->BurstSound = sound("burst");
}

// The extra 20 degrees turn the crate out of line with the road. Its centre is raised by 0.65,
// half its edge, so that it stands on the ground.
SceneObject* makeBreakable(const Vector3& at, float heading) {
    SceneObject* prop = meshObject("Breakable", MeshShapes::cube(Vector3(1.3f)), material("Diffuse", rgb(190, 120, 60)));
    prop->setTag("breakable");
    prop->transform().setPosition(at + Vector3(0, 0.65f, 0));
    prop->transform().setRotation(headingRotation(heading + 20.0f));
    // The car bursts through it: a trigger, not a wall.
    auto* box = prop->addComponent<BoxCollider>();
    // Larger than the visible cube of 1.3 by 0.1 on each side, so the hit registers just before
    // the car reaches it.
    box->setSize(Vector3(1.5f));
    box->setIsTrigger(true);
    makeBreakOnHit(*prop);
    return prop;
}

// Gives a catapult piece a moving arm and launch control. A piece that already has an Animator
// keeps it and gets no arm. `volume` may be null; the piece is then equipped alone.
void makeCatapult(SceneObject& piece, SceneObject* volume) {
    Animator* animator = piece.getComponent<Animator>();
    if (!animator) {
        // The arm: a plank hinged at the piece's back edge that swings up and falls back.
        SceneObject* hinge = SceneObject::create("Arm", &piece);
        // The hinge sits at the back edge and the plank, 3.2 long, is shifted forward by 1.6 below
        // it. Turning the hinge therefore lifts the far end while the back end stays in place.
        hinge->transform().setLocalPosition(Vector3(0, 0.2f, -1.6f));
        SceneObject* plank = meshObject("Plank", MeshShapes::cube(Vector3(2.4f, 0.2f, 3.2f)),
                                        material("Diffuse", rgb(200, 140, 70)), hinge);
        plank->transform().setLocalPosition(Vector3(0, 0, 1.6f));
        // The swing takes 0.15 s up to 40 degrees and 0.45 s back, which lifts the plank's far end
        // by about 2.1. The key path "Arm" must match the hinge's name, or the clip moves nothing.
        auto up = std::make_shared<AnimationClip>("up");
        up->wrapMode = AnimWrapMode::Once;
        up->addRotationKey("Arm", 0.0f, Quat::identity());
        up->addRotationKey("Arm", 0.15f, Quat::Euler(-40, 0, 0));
        up->addRotationKey("Arm", 0.6f, Quat::identity());
        // A single level key, so the arm rests flat while idle.
        auto idle = std::make_shared<AnimationClip>("idle");
        idle->addRotationKey("Arm", 0.0f, Quat::identity());
        auto controller = std::make_shared<AnimatorController>();
        controller->addParameter("Do", AnimatorParameterType::Bool);
        auto& base = controller->addLayer("Base Layer");
        base.addState("idle", idle);
        base.addState("up", up);
        // A blend time of zero starts the swing at once when "Do" is set.
        base.addTransition("idle", "up", {{AnimatorConditionMode::If, "Do"}}, 0.0f);
        // This transition has no condition: it leaves through its exit time of 1.0, once the clip
        // has played to its end. If "Do" is still set by then, the arm swings again.
        auto& back = base.addTransition("up", "idle", {}, 0.05f);
        back.hasExitTime = true;
        back.exitTime = 1.0f;
        animator = piece.addComponent<Animator>();
        animator->avatar = Avatar{};  // a prop: no humanoid bones
        animator->runtimeAnimatorController = controller;
    }
    // Reuses a CatapultControl that is already there, so an object does not end up with two. Piece
    // and volume get the same animator and the same launch point, so either one moves this arm and
    // launches from this piece.
    auto equip = [&](SceneObject& on) {
        auto* c = on.getComponent<game::CatapultControl>();
        if (!c) c = on.addComponent<game::CatapultControl>();
        c->animator = animator;
        c->launchPoint = &piece;
        c->launchRadius = 3.5f;
        c->LaunchAudio = quietSource(on);
        c->LaunchSound = sound("catapult");
    };
    equip(piece);
    if (volume) equip(*volume);
}

// Wheels on inactive children are included. The check makes a second call harmless: a wheel that
// has the component already is skipped.
void equipWreckDamage(SceneObject& car) {
    for (WheelCollider* wheel : car.getComponentsInChildren<WheelCollider>(true))
        if (!wheel->getComponent<game::RaziVoduWheelColliderDamage>())
            wheel->sceneObject().addComponent<game::RaziVoduWheelColliderDamage>()->wheel = wheel;
}

// Run it once per level, after the road, island, track pieces and pickups exist, since it looks
// several of them up by name or tag.
void placeHazards(const LevelLayout& layout, const RaceLevelWorld& world, SceneObject& car) {
    // Without ground there is no road shape to place on, and the return also skips the catapults,
    // the crates and the wheels.
    if (!world.ground) return;
    // What a falling box lands on.
    for (const char* name : {"Road", "island_empty"})
        if (SceneObject* g = SceneObject::find(name); g && g->compareTag("Untagged")) g->setTag("Ground");
    const RoadShape road = roadShape(layout, *world.ground);
    int n = 0;
    for (const LayoutHazard& h : layout.hazards) {
        // A totem stands at the road's edge, the rest on the road.
        const RoadSpot spot = onRoad(h.at, road, h.kind == HazardKind::Totem);
        // Stays null if no case matches, and the naming step below then passes over it.
        SceneObject* made = nullptr;
        // The layout's heading is added to that of the road, so it is relative to the driving
        // direction: road 90 and layout 15 turn a wreck to 105. Mines and boxes take no heading.
        switch (h.kind) {
            case HazardKind::Mine: made = makeMine(spot.point, layout.level); break;
            case HazardKind::Totem: made = makeTotem(spot.point, spot.heading + h.at.heading); break;
            case HazardKind::Box: made = makeItemBox(spot.point); break;
            case HazardKind::Wreck: made = makeWreck(spot.point, spot.heading + h.at.heading); break;
            case HazardKind::Breakable: made = makeBreakable(spot.point, spot.heading + h.at.heading); break;
        }
        // One counter runs across the kinds, so a mine followed by a totem become "Mine0" and
        // "Totem1", and no two hazards placed here share a name.
        if (made) made->setName(made->name() + std::to_string(n++));
    }
    // Catapult pieces on the track, each pumped by the catapult volume standing on it.
    std::vector<SceneObject*> pieces, volumes;
    // Pieces and their volumes carry the same tag. The collider tells them apart: a trigger is a
    // volume, while a solid collider or none at all makes it a piece.
    for (SceneObject* o : SceneObject::findObjectsWithTag("catapult")) {
        auto* c = o->getComponent<Collider>();
        (c && c->isTrigger() ? volumes : pieces).push_back(o);
    }
    for (SceneObject* piece : pieces) {
        SceneObject* volume = nullptr;
        // Looks for a volume closer than 4, height included. With several in range the last one
        // found is used; with none the piece gets a null volume.
        for (SceneObject* v : volumes)
            if (glm::distance(v->transform().position(), piece->transform().position()) < 4.0f) volume = v;
        makeCatapult(*piece, volume);
    }
    // The layout's crates burst when the car hits them.
    for (SceneObject* crate : SceneObject::findObjectsWithTag("crate")) makeBreakOnHit(*crate);
    equipWreckDamage(car);
}

}  // namespace cc::content
