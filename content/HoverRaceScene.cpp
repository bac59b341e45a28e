/*
 * Assembles the hover race from code alone, with meshes made from simple shapes. One set of meshes
 * and materials is handed to the builders. The block and ring templates they make go into the
 * generator's sections, and the truck goes back to the caller, which passes it to the run manager.
 * Some links are plain strings: the ring effect is looked up by its child name, and the manager's
 * track names match clips listed in buildSound. Such names have to change in both places at once.
 */
#include "content/HoverRaceScene.h"

// Inner design: the scene is built in parts, each by its own function, called in order from
// buildHoverRaceScene: the world (camera, sun, ground), the block and ring templates, the
// track generator with its sections, the hover truck, the run's services (power-ups, sound,
// the way out) and the menus. The run manager comes last, so at its start it finds everything.
#include <memory>
#include <string>
#include <vector>

#include "content/HoverRaceUi.h"
#include "content/RunAutopilot.h"
#include "framework/ads/VelmoraBannerController.h"
#include "framework/core/VelmoraController.h"
#include "game/hover/HoverCarControl.h"
#include "game/hover/HoverRacePlayerControl.h"
#include "game/hover/RigidbodyLookAt.h"
#include "game/hover/SpaceCarWheels.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/LevelSection.h"
#include "spaceracer/LevelXManager.h"
#include "spaceracer/PoofTextureSwitch.h"
#include "spaceracer/PowerupCollectable.h"
#include "spaceracer/PowerupManager.h"
#include "spaceracer/PowerupSpawner.h"
#include "spaceracer/SlideMotion.h"
#include "spaceracer/SoundManager.h"
#include "spaceracer/SpacerRacerPowerup.h"
#include "spaceracer/SpeedIncreaser.h"

namespace cc::content {

using namespace cc::spaceracer;

namespace {

// Used for both the camera's background and the fog in buildWorld. If the two differed, distant
// road would fade to one colour and stand out against the other.
const Color kSky(0.45f, 0.78f, 1.0f, 1.0f);
const Color kRoad(0.36f, 0.42f, 0.55f, 1.0f);
const Color kStripe(1.0f, 0.95f, 0.6f, 1.0f);
const Color kGrass(0.45f, 0.8f, 0.35f, 1.0f);
const Color kCrate(0.95f, 0.55f, 0.2f, 1.0f);
const Color kPillar(0.85f, 0.3f, 0.45f, 1.0f);
const Color kCone(1.0f, 0.45f, 0.1f, 1.0f);
const Color kTruck(0.95f, 0.25f, 0.2f, 1.0f);
const Color kTyre(0.15f, 0.15f, 0.18f, 1.0f);

// Height the truck floats at, and the run's lanes: obstacles stand on a grid of 4 units.
constexpr float kRideHeight = 1.2f;
// Comes from the generator's class instead of being repeated here, so the road plane and the
// verges follow when the block size changes.
constexpr float kBlock = LevelXManager::kBlockSize;

// Each call makes a new material. Objects share one only when they are given the same pointer, as
// with those kept in Looks; the truck's parts and the ring looks call this directly and get their
// own.
std::shared_ptr<Material> colour(const Color& c, const char* shader = "Standard") {
    auto m = std::make_shared<Material>(shader);
    m->setColor(c);
    return m;
}

// Position and scale are local to the parent. For the unit shapes the scale is the size: the
// cylinder of radius 0.5 and height 1, scaled by 3, 7, 3, gets radius 1.5 and height 7. The plane
// is made at full size and keeps the default scale of 1.
SceneObject* shape(const std::string& name, SceneObject* parent, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> mat, Vector3 pos, Vector3 scale = Vector3(1.0f)) {
    SceneObject* o = SceneObject::create(name, parent);
    o->transform().setLocalPosition(pos);
    o->transform().setLocalScale(scale);
    o->addComponent<MeshFilter>()->setMesh(std::move(mesh));
    o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return o;
}

// Each member is created once per Looks and handed out by shared pointer, so recolouring one of
// these materials later changes each object that uses it. The objects hold their own share, so the
// local Looks may go once building ends.
struct Looks {
    std::shared_ptr<Mesh> cube = MeshShapes::cube();
    std::shared_ptr<Mesh> plane = MeshShapes::plane(kBlock, 4);
    std::shared_ptr<Mesh> cylinder = MeshShapes::cylinder(0.5f, 1.0f, 16);
    std::shared_ptr<Mesh> sphere = MeshShapes::sphere(0.5f, 16, 10);
    std::shared_ptr<Material> road = colour(kRoad);
    std::shared_ptr<Material> stripe = colour(kStripe);
    std::shared_ptr<Material> grass = colour(kGrass);
    std::shared_ptr<Material> crate = colour(kCrate);
    std::shared_ptr<Material> pillar = colour(kPillar);
    std::shared_ptr<Material> cone = colour(kCone);
};

void buildWorld() {
    RenderSettings::setFog(true);
    RenderSettings::setFogColor(kSky);
    RenderSettings::setFogStartDistance(120.0f);
    RenderSettings::setAmbientLight(Color(0.55f, 0.6f, 0.7f, 1.0f));
    SceneObject* cam = SceneObject::create("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kSky;
    camera->farClipPlane = 400.0f;
    // The camera stands 11 units behind the truck's start and 5.5 up. Its target is 25 units
    // further along z and 4 lower, a downward tilt of about 9 degrees, so the run is seen towards
    // positive z.
    cam->transform().setPosition(Vector3(0.0f, 5.5f, -11.0f));
    cam->transform().lookAt(Vector3(0.0f, 1.5f, 14.0f));
    SceneObject* sun = SceneObject::create("Directional Light");
    sun->addComponent<Light>()->intensity = 1.05f;
    sun->transform().setLocalEulerAngles(Vector3(55.0f, -25.0f, 0.0f));
    // What the truck floats on: one wide slab under the streaming blocks (they carry the look).
    SceneObject* ground = SceneObject::create("HoverGround");
    ground->setLayer(LayerMask::Ground);
    // A box 1 unit thick centred at -0.5 has its top at height 0, level with the Road plane in a
    // block template. It reaches 200 units from the origin each way along x and z.
    ground->transform().setPosition(Vector3(0.0f, -0.5f, 0.0f));
    ground->addComponent<BoxCollider>()->setSize(Vector3(400.0f, 1.0f, 400.0f));
    PhysicsWorld& physics = PhysicsWorld::current();
    // The truck's body touches only the ground; obstacles and rings reach it through its sweep.
    for (int layer : {LayerMask::Default, LayerMask::VMObject1}) physics.ignoreLayerCollision(LayerMask::Player, layer);
}

// A road tile with grass verges; the obstacles of a block stand on it.
SceneObject* blockTemplate(const std::string& name, const Looks& l) {
    SceneObject* t = SceneObject::createTemplate(name);
    shape("Road", t, l.plane, l.road, Vector3(0.0f, 0.0f, 0.0f));
    // Each verge spans the whole block length, so neighbouring blocks join without a gap, and
    // covers 28 to 32 units from the middle. Its top is at 0.05, above the road plane, so the two
    // surfaces do not flicker where they meet.
    for (float x : {-30.0f, 30.0f}) shape("Verge", t, l.cube, l.grass, Vector3(x, -0.05f, 0.0f), Vector3(4.0f, 0.2f, kBlock));
    // Stripes are 6 long with centres 16 apart, which leaves gaps of 10. Their tops stand at
    // 0.035, just clear of the road for the same reason as the verges.
    for (float z : {-24.0f, -8.0f, 8.0f, 24.0f})
        shape("Stripe", t, l.cube, l.stripe, Vector3(0.0f, 0.01f, z), Vector3(0.6f, 0.05f, 6.0f));
    return t;
}

// The kind is both the object's name and the choice of shape: "Pillar" gives the cylinder, and any
// other text gives a crate. Half the height goes into y so the foot rests on the road: a crate 3
// high is centred at 1.5, a pillar 7 high at 3.5.
void obstacle(SceneObject* block, const Looks& l, const char* kind, float x, float z) {
    const bool tall = std::string(kind) == "Pillar";
    const Vector3 size = tall ? Vector3(3.0f, 7.0f, 3.0f) : Vector3(3.6f, 3.0f, 3.6f);
    SceneObject* o = shape(kind, block, tall ? l.cylinder : l.cube, tall ? l.pillar : l.crate,
                           Vector3(x, size.y * 0.5f, z), tall ? Vector3(3.0f, 7.0f, 3.0f) : size);
    // A pillar gets a box too, so its collider reaches past the drawn cylinder at the corners:
    // about 2.1 units from the axis on the diagonal, where the cylinder has 1.5.
    o->addComponent<BoxCollider>()->setSize(Vector3(1.0f));  // the unit shape, scaled with the object
}

// An empty marker that belongs to the block, placed at height 1.6. The height is derived from
// kRideHeight, so the points move along when the truck's starting height is changed.
void spawnPoint(SceneObject* block, float x, float z) {
    SceneObject* p = SceneObject::create("PowerupSpawnPoint", block);
    p->transform().setLocalPosition(Vector3(x, kRideHeight + 0.4f, z));
    p->addComponent<PowerupSpawnPoint>();
}

// Plain pointers, needed only while the scene is being built; buildGenerator turns them into Refs
// for the sections. It also indexes wave[0], easy[0] and easy[1] directly, so those lists must not
// shrink below one and two entries.
struct Blocks {
    SceneObject* empty = nullptr;
    std::vector<SceneObject*> easy, hard, wave;
};

// Obstacle layouts on the 4-unit lane grid; every layout leaves free lanes a truck can reach.
Blocks buildBlocks(const Looks& l) {
    Blocks b;
    b.empty = blockTemplate("BlockOpen", l);
    // Each inner list is one block, and each pair is an obstacle's x across the road and z along
    // it, measured from the block's centre.
    const std::vector<std::vector<std::pair<float, float>>> easy = {
        {{-12, -16}, {12, 16}},
        {{-4, 0}, {20, -20}},
        {{8, -8}, {-20, 20}},
    };
    const std::vector<std::vector<std::pair<float, float>>> hard = {
        {{-8, -20}, {-4, -20}, {12, 0}, {16, 0}, {-20, 20}},
        {{0, -12}, {-16, 8}, {16, 8}, {4, 24}},
        {{-12, -24}, {-8, 4}, {8, -4}, {20, 20}, {-24, 12}},
    };
    // The counter runs on through both calls of make, so the names are BlockEasy0 to BlockEasy2
    // and then BlockHard3 to BlockHard5.
    int n = 0;
    auto make = [&](const std::vector<std::vector<std::pair<float, float>>>& layouts, const char* prefix,
                    std::vector<SceneObject*>& out) {
        for (const auto& layout : layouts) {
            SceneObject* t = blockTemplate(std::string(prefix) + std::to_string(n++), l);
            // Kinds alternate by position in the list, starting with a crate. In the first hard
            // layout the crate at x -8 is followed by a pillar at x -4, so reordering the pairs
            // changes what stands where.
            for (size_t i = 0; i < layout.size(); ++i)
                obstacle(t, l, i % 2 ? "Pillar" : "Crate", layout[i].first, layout[i].second);
            // These three points are the same for each easy and hard layout, so a new layout has
            // to keep them clear. The pillar at 12, 16 already comes close to the point at 8, 12:
            // its box begins at x 10.5 and z 14.5.
            spawnPoint(t, 0.0f, 30.0f);
            spawnPoint(t, -8.0f, -28.0f);
            spawnPoint(t, 8.0f, 12.0f);
            out.push_back(t);
        }
    };
    make(easy, "BlockEasy", b.easy);
    make(hard, "BlockHard", b.hard);
    // A gate of bobbing cones: slides up and down, no collider (scenery only).
    SceneObject* wave = blockTemplate("BlockGate", l);
    // The cones stand outside the crates at x -12 and 12. Each is 2 units high and centred at 1,
    // so before it moves its foot is on the road.
    for (float x : {-24.0f, 24.0f}) {
        SceneObject* c = shape("Cone", wave, l.cylinder, l.cone, Vector3(x, 1.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f));
        c->addComponent<SlideMotion>()->offset = Vector3(0.0f, 1.5f, 0.0f);
    }
    obstacle(wave, l, "Crate", -12.0f, 16.0f);
    obstacle(wave, l, "Crate", 12.0f, -16.0f);
    spawnPoint(wave, 0.0f, 0.0f);
    b.wave.push_back(wave);
    return b;
}

std::shared_ptr<Texture2D> picture(const std::string& name) { return Assets::load<Texture2D>("spaceracer/" + name); }

// A ring: its collider and look, the glow (second child, tinted on pick-up) and the effect.
template <class Kind>
SceneObject* ringTemplate(const std::string& name, const Color& c, const std::string& sfx, const std::string& info,
                          const Looks& l) {
    // The children must be added in this order, Ring, Glow, Powerup, because the glow is expected
    // to be the second one. The collider's radius of 1.6 reaches a little beyond the disc, whose
    // radius is 1.3.
    SceneObject* t = SceneObject::createTemplate(name);
    t->addComponent<PowerupCollectable>();
    t->addComponent<SphereCollider>()->setRadius(1.6f);
    SceneObject* look = shape("Ring", t, l.cylinder, colour(c), Vector3(0.0f), Vector3(2.6f, 0.3f, 2.6f));
    // The cylinder's axis points up by default; a quarter turn about x lays it along z, so the
    // flat face of the disc looks down the road at the truck.
    look->transform().setLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    shape("Glow", t, l.sphere, colour(Color(1, 1, 1, 0.7f), "Unlit/Color"), Vector3(0.0f), Vector3(1.2f));
    SceneObject* fx = SceneObject::create("Powerup", t);
    auto* p = fx->addComponent<Kind>();
    p->collectedSfx = sfx;
    p->infoText = info;
    return t;
}

// The IDs set here agree with the positions in the picture list made in buildHoverRaceScene: 2
// boost, 3 life, 4 slow motion. The credits ring keeps the ID its class starts with. Each effect
// is reached through the child called "Powerup", so that name must match the one in ringTemplate,
// and the component asked for must be the Kind the template was made with.
std::vector<Ref<SceneObject>> buildRings(const Looks& l) {
    std::vector<Ref<SceneObject>> rings;
    rings.emplace_back(ringTemplate<BonusCredits>("RingCredits", Color(1.0f, 0.85f, 0.1f, 1.0f), "PowerupCredits", "Bonus", l));
    SceneObject* life = ringTemplate<LifeCollect>("RingLife", Color(1.0f, 0.35f, 0.5f, 1.0f), "PowerupLife", "Extra life", l);
    life->transform().find("Powerup")->sceneObject().getComponent<LifeCollect>()->ID = 3;
    rings.emplace_back(life);
    SceneObject* slow = ringTemplate<SlowMotion>("RingSlow", Color(0.4f, 0.8f, 1.0f, 1.0f), "PowerupSlow", "Slow motion", l);
    slow->transform().find("Powerup")->sceneObject().getComponent<SlowMotion>()->ID = 4;
    rings.emplace_back(slow);
    SceneObject* boost = ringTemplate<SpeedBoost>("RingBoost", Color(1.0f, 0.5f, 0.1f, 1.0f), "PowerupBoost", "Boost", l);
    boost->transform().find("Powerup")->sceneObject().getComponent<SpeedBoost>()->ID = 2;
    rings.emplace_back(boost);
    return rings;
}

// The fill callback adds the component that decides which blocks the section lays, after the
// optional spawner and speed-up are in place. The rings are used only when a spawner is asked for,
// so the calls without one may pass them freely.
void section(SceneObject* generator, const std::string& name, const std::function<void(SceneObject&)>& fill,
             bool spawner, bool faster, const std::vector<Ref<SceneObject>>& rings) {
    SceneObject* s = SceneObject::create(name, generator);
    if (spawner) {
        auto* sp = s->addComponent<PowerupSpawner>();
        sp->powerupTemplates = rings;
    }
    if (faster) s->addComponent<SpeedIncreaser>();
    fill(*s);
}

void buildGenerator(const Blocks& b, const std::vector<Ref<SceneObject>>& rings) {
    SceneObject* gen = SceneObject::create("LevelXManager");
    gen->addComponent<LevelXManager>();
    // Turns the builder's plain pointers into the Refs that the sections store.
    auto refs = [](const std::vector<SceneObject*>& v) {
        std::vector<Ref<SceneObject>> out;
        for (SceneObject* o : v) out.emplace_back(o);
        return out;
    };
    // 0: the open road behind the menus; 1: a calm start; then the sections take turns, each
    // a little faster.
    section(gen, "MenuDrift", [&](SceneObject& s) {
        // This section has no length because it is marked infinite; WarmUp uses the same empty
        // block but sets a length of 4.
        auto* c = s.addComponent<ConstantSection>();
        c->block = b.empty;
        c->isInfinite = true;
    }, false, false, rings);
    section(gen, "WarmUp", [&](SceneObject& s) {
        auto* c = s.addComponent<ConstantSection>();
        c->block = b.empty;
        c->length = 4;
    }, false, false, rings);
    section(gen, "EasyRoad", [&](SceneObject& s) {
        auto* r = s.addComponent<RandomSection>();
        r->blocks = refs(b.easy);
        r->length = 8;
    }, true, true, rings);
    section(gen, "GateRow", [&](SceneObject& s) {
        auto* q = s.addComponent<SectionSequence>();
        // The order counts here: gate, first easy block, gate again. The same gate template is
        // listed twice, so a change to it shows in both places.
        q->blockSequence = refs({b.wave[0], b.easy[0], b.wave[0]});
        q->rowsPerBlock = 2;
    }, true, true, rings);
    section(gen, "Busy", [&](SceneObject& s) {
        auto* r = s.addComponent<RandomSection>();
        // A copy, so adding the easy block leaves b.hard as it was. The section then draws on four
        // templates, three hard and one easy.
        std::vector<SceneObject*> mix = b.hard;
        mix.push_back(b.easy[1]);
        r->blocks = refs(mix);
        r->length = 10;
    }, true, true, rings);
}

// The parts overlap slightly so that no gaps show. The body's top is at 0.85 and the cab starts at
// 0.75; the cab's front is at z 0.4 and the window runs from 0.385 to 0.435, so only its front
// 0.035 stands out of the cab.
SceneObject* truckModel(const Looks& l) {
    SceneObject* t = SceneObject::createTemplate("HoverTruckModel");
    shape("Body", t, l.cube, colour(kTruck), Vector3(0.0f, 0.5f, 0.0f), Vector3(1.8f, 0.7f, 2.8f));
    shape("Cab", t, l.cube, colour(Color(1.0f, 0.9f, 0.3f, 1.0f)), Vector3(0.0f, 1.05f, -0.2f), Vector3(1.3f, 0.6f, 1.2f));
    shape("Window", t, l.cube, colour(Color(0.6f, 0.9f, 1.0f, 1.0f)), Vector3(0.0f, 1.1f, 0.41f), Vector3(1.1f, 0.4f, 0.05f));
    return t;
}

SceneObject* puffTemplate() {
    SceneObject* t = SceneObject::createTemplate("CrashPuff");
    auto* ps = t->addComponent<ParticleSystem>();
    ps->loop = false;
    // With looping off this is a single burst: 80 particles a second for 0.3 seconds gives about
    // 24.
    ps->duration = 0.3f;
    ps->emissionRate = 80.0f;
    ps->startLifetime = 0.9f;
    ps->startSpeed = 6.0f;
    ps->startSize = 1.6f;
    ps->spreadAngle = 80.0f;
    auto mat = std::make_shared<Material>("Particles/Alpha Blended");
    ps->material = mat;
    // The switch and the particle system hold the same material, so a texture put on it through
    // the switch shows on the particles. The textures are added before SetTexture(0), so that
    // index 0 exists when it is asked for.
    auto* sw = t->addComponent<PoofTextureSwitch>();
    sw->poofmat = mat;
    for (int i = 0; i < 3; ++i) sw->PoofTextures.push_back(picture("puff" + std::to_string(i)));
    sw->SetTexture(0);
    return t;
}

SceneObject* pickupFxTemplate() {
    SceneObject* t = SceneObject::createTemplate("PickupFX");
    auto* ps = t->addComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->emissionRate = 60.0f;
    ps->startLifetime = 0.6f;
    ps->startSpeed = 4.0f;
    ps->startSize = 0.6f;
    ps->material = std::make_shared<Material>("Particles/Additive");
    ps->material->setMainTexture(picture("puff0"));
    return t;
}

game::HoverRacePlayerControl* buildTruck(const Looks& l) {
    SceneObject* truck = SceneObject::create("HoverTruck");
    truck->setActive(false);  // wakes up once fully assembled
    truck->setTag("Player");
    truck->transform().setPosition(Vector3(0.0f, kRideHeight, 0.0f));
    auto* body = truck->addComponent<Rigidbody>();
    body->setMass(1.0f);
    body->setDrag(3.0f);
    body->setAngularDrag(6.0f);
    truck->addComponent<BoxCollider>()->setSize(Vector3(1.8f, 0.6f, 2.8f));
    auto* hover = truck->addComponent<game::HoverCarControl>();
    hover->m_body = body;
    // The hover code takes a bit mask, not a layer number, and it holds the Ground layer alone.
    // The slab made in buildWorld is on that layer, so the two settings have to change together.
    hover->m_layerMask = LayerMask::bit(LayerMask::Ground);
    hover->minimumposition = 4.0f;
    hover->m_StabilizedHoverHeight = 2.0f;
    hover->multiplier = 48.0f;
    // One point near each corner, kept inside the collider: 0.8 and 1.2 from the centre against
    // the box's half sizes of 0.9 and 1.4.
    for (Vector3 p : {Vector3(-0.8f, 0, -1.2f), Vector3(0.8f, 0, -1.2f), Vector3(-0.8f, 0, 1.2f), Vector3(0.8f, 0, 1.2f)}) {
        SceneObject* point = SceneObject::create("HoverPoint", truck);
        point->transform().setLocalPosition(p);
        hover->hoverPoints.emplace_back(point);
    }
    auto* upright = truck->addComponent<game::RigidbodyKeepUpright>();
    upright->rigidtoaffect = body;
    upright->force = 0.05f;

    auto* control = truck->addComponent<game::HoverRacePlayerControl>();
    // These three are templates and not parts of the truck: none of them is made a child of it
    // here.
    control->defaultShipTemplate = truckModel(l);
    control->collisionParticles = puffTemplate();
    control->PickupFX = pickupFxTemplate();
    control->changepoofparticle = true;
    control->currtenttype = 1;
    control->makespinanimation = true;
    control->inputMode = MobileInputMode::Touch;
    // Half the collider's width of 1.8, so the two should be changed together.
    control->collisionRadius = 0.9f;

    auto* wheels = truck->addComponent<game::SpaceCarWheels>();
    wheels->playercontrol = control;
    // Side 0 fills LeftWheels at negative x and side 1 fills RightWheels. Within each list the
    // rear wheel, z -1, comes before the front one.
    for (int side = 0; side < 2; ++side)
        for (float z : {-1.0f, 1.0f}) {
            SceneObject* w = shape("Wheel", truck, l.cylinder, colour(kTyre), Vector3(side ? 1.05f : -1.05f, -0.1f, z),
                                   Vector3(0.9f, 0.35f, 0.9f));
            (side ? wheels->RightWheels : wheels->LeftWheels).emplace_back(w);
        }
    // Body, hover points, control and wheels are all linked by this point; anything added to the
    // truck later would miss its first activation.
    truck->setActive(true);
    return control;
}

// A clip that fails to load is left out of its list, so a position in the list is not a fixed
// number for a sound.
void buildSound() {
    SceneObject* o = SceneObject::create("SoundManager");
    auto* sound = o->addComponent<SoundManager>();
    for (const char* n : {"ButtonPress", "ButtonInvalid", "Pause", "Explosion", "PowerupCredits", "PowerupLife",
                          "PowerupSlow", "PowerupBoost"})
        if (auto c = Assets::load<AudioClip>(std::string("spaceracer/") + n)) sound->sounds.push_back(c);
    for (const char* n : {"IntroLoop", "RunTrack1", "RunTrack2"})
        if (auto c = Assets::load<AudioClip>(std::string("spaceracer/") + n)) sound->music.push_back(c);
}

}  // namespace

void buildHoverRaceScene() {
    // Declared first because the block, ring and truck builders all take it by reference. The
    // generator needs finished blocks and rings, so its call has to follow both.
    Looks looks;
    buildWorld();
    Blocks blocks = buildBlocks(looks);
    std::vector<Ref<SceneObject>> rings = buildRings(looks);
    buildGenerator(blocks, rings);
    game::HoverRacePlayerControl* truck = buildTruck(looks);
    SceneObject::create("PowerupManager")->addComponent<PowerupManager>();
    buildSound();
    SceneObject::create("VelmoraController")->addComponent<VelmoraController>();
    // The banner goes along the top, where the run's readouts make room for it: a finger steers
    // by holding the left or the right of the screen, low where the thumbs rest, and a banner
    // at the bottom would take those touches.
    SceneObject::create("VelmoraBannerController")->addComponent<VelmoraBannerController>()->adPlacement =
        VelmoraBannerController::myPlacement::Top;
    // Picture ids: 1 credits (bonus rings), 2 faster (the section's speed-up and the boost), 3 a
    // life, 4 slow motion.
    std::vector<std::shared_ptr<Texture2D>> pictures = {nullptr, picture("pic_credits"), picture("pic_boost"),
                                                        picture("pic_life"), picture("pic_slow")};
    // Built before the manager because the manager needs the continue text it returns.
    HoverRaceUi ui = buildHoverRaceUi(pictures);

    SceneObject* m = SceneObject::create("GameManager");
    auto* manager = m->addComponent<GameSpaceRacerManager>();
    manager->player = truck;
    manager->continueButtonText = ui.continueText;
    // These names must match run tracks listed in buildSound; IntroLoop is loaded there too but is
    // not among the run's clips.
    manager->gameclips = {"RunTrack1", "RunTrack2"};
    if (runAutopilotEnabled()) SceneObject::create("RunAutopilot")->addComponent<RunAutopilot>();
}

}  // namespace cc::content
