/*
 * Builds the skinned baby figure from its rig and part meshes, then seats it in a car and wires up
 * the components that move it. The figure hangs under a holder on the seat. The holder carries the
 * driving and pose components, while the figure carries the animator, the blinking and the physics
 * body. Seat fit, driver animation and poses share one set of point objects under the seat, so
 * moving a point reaches each component that holds it. The figure has to exist first, because the
 * later steps look up its parts and bones by name.
 */
#include "content/BabyDriver.h"

#include <memory>

#include "content/CarDesigns.h"
#include "game/cars/DriverOutfit.h"
#include "game/driver/DriverAnimation.h"
#include "game/driver/DriverSeatFit.h"
#include "game/driver/Eye_Twinker.h"
#include "game/driver/HeadIKMover.h"
#include "game/driver/RaziVoduIK.h"
#include "game/level/RaceCar.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Texture2D.h"

namespace cc::content {

namespace {

// Each part of the figure with its look; the suit and helmet carry the outfit pictures.
struct Part {
    const char* name;
    const char* mesh;
    const char* shader;
    const char* texture;  // "" for vertex colours only
};
// installBabyDriver finds these parts again by name to attach the outfit and the blinking. A
// renamed part is skipped there without a warning.
constexpr Part kParts[] = {
    {"Body", "meshes/baby_body", "Vertex Color", ""},
    {"Suit", "meshes/baby_suit", "Diffuse", "3duToonBabyGro_racesuit1"},
    {"Helmet", "meshes/baby_helmet", "Diffuse", "HelmetTexture_1"},
};

// The slot comes from the distance between p and the start of kParts, so p must be an element of
// that array and not a copy: the suit, kParts[1], gives slot 1.
std::shared_ptr<Material> partMaterial(const Part& p) {
    // One material per part for every baby, so the stored outfit reaches all of them.
    static std::shared_ptr<Material> made[std::size(kParts)];
    const size_t i = static_cast<size_t>(&p - kParts);
    if (!made[i]) {
        made[i] = std::make_shared<Material>(p.shader);
        // A texture that fails to load leaves the material without a picture, and the cached
        // material is not tried again for later babies.
        if (*p.texture)
            if (auto tex = Assets::load<Texture2D>(p.texture)) made[i]->setMainTexture(tex);
    }
    return made[i];
}

// The position is local to the parent, so the point travels with it.
SceneObject* point(const char* name, SceneObject* parent, const Vector3& at) {
    SceneObject* o = SceneObject::create(name, parent);
    o->transform().setLocalPosition(at);
    return o;
}

// Covers the whole subtree as it stands at the call; children attached later keep their own layer.
void setLayer(Transform& t, int layer) {
    t.sceneObject().setLayer(layer);
    for (Transform* c : t.children()) setLayer(*c, layer);
}

}  // namespace

SceneObject* buildBabyFigure(const std::string& name, SceneObject* parent, bool closeUp) {
    auto rig = Assets::load<Rig>("meshes/baby");
    if (!rig) return nullptr;
    // All meshes are loaded before the first scene object is made, so a missing one returns
    // nullptr without leaving half a figure in the scene.
    std::shared_ptr<Mesh> meshes[std::size(kParts)];
    for (size_t i = 0; i < std::size(kParts); ++i)
        if (!(meshes[i] = Assets::load<Mesh>(std::string(kParts[i].mesh) + (closeUp ? "" : kRaceDetail)))) return nullptr;
    SceneObject* figure = SceneObject::create(name, parent);
    const std::vector<SceneObject*> bones = rig->build(*figure);
    for (size_t i = 0; i < std::size(kParts); ++i) {
        SceneObject* part = SceneObject::create(kParts[i].name, figure);
        part->addComponent<MeshFilter>()->setMesh(meshes[i]);
        auto* r = part->addComponent<SkinnedMeshRenderer>();
        r->setSharedMaterial(partMaterial(kParts[i]));
        // Every part gets the full bone list of the one rig, so body, suit and helmet bend
        // together. The first bone serves as the root, so the rig must have at least one.
        r->bones.assign(bones.begin(), bones.end());
        r->rootBone = bones.front();
    }
    figure->addComponent<Animator>();
    return figure;
}

BabyDriver installBabyDriver(SceneObject& car, SceneObject& seat, game::RaceCar* raceCar, bool mainScene) {
    BabyDriver d;
    d.holder = SceneObject::create("Driver", &seat);
    d.figure = buildBabyFigure("Baby", d.holder, mainScene);
    // On this early return only the holder is set. The other pointers stay null, so callers must
    // check them before use.
    if (!d.figure) {
        Log::warning("BabyDriver: the baby's rig or meshes are missing; the car drives without a driver");
        return d;
    }
    d.animator = d.figure->getComponent<Animator>();
    // The figure never blocks the wheels' rays or the crash probe.
    setLayer(d.figure->transform(), LayerMask::IgnoreRaycast);

    // Outfit: the stored suit and helmet.
    if (Transform* suit = d.figure->transform().find("Suit"))
        suit->sceneObject().addComponent<game::RaziVodutextureContolBaby>();
    if (Transform* helmet = d.figure->transform().find("Helmet"))
        helmet->sceneObject().addComponent<game::RaziVoduTextureControlHelmet>();

    // IK points on the seat: the hips a little forward and leaning in, feet forward to the
    // pedals, the gaze three metres ahead; the hands follow the shown model's wheel.
    SceneObject* points = SceneObject::create("IKPoints", &seat);
    SceneObject* hips = point("Body", points, {0, 0.02f, 0.1f});
    hips->transform().setLocalRotation(Quat::Euler(8, 0, 0));
    SceneObject* footL = point("LeftFoot", points, {-0.1f, -0.28f, 0.32f});
    SceneObject* footR = point("RightFoot", points, {0.1f, -0.28f, 0.32f});
    SceneObject* handL = point("LeftHand", points, {-0.14f, 0.35f, 0.42f});
    SceneObject* handR = point("RightHand", points, {0.14f, 0.35f, 0.42f});
    SceneObject* look = point("LookAt", points, {0, 0.7f, 3.0f});
    auto* fit = points->addComponent<game::DriverSeatFit>();
    fit->car = &car;
    fit->seat = &seat;
    fit->leftHand = handL;
    fit->rightHand = handR;

    auto* driver = d.holder->addComponent<game::DriverAnimation>();
    driver->player = d.figure;
    driver->animator = d.animator;
    // The entries carry no names, so only their order tells the points apart. Right comes before
    // left here, unlike in the creation order above.
    driver->IKPoints = {hips, handR, handL, footR, footL, look};
    driver->MainScene = mainScene;
    // The probe hangs on the car and not on the seat, so its offset is in car space: 0.7 up and
    // 1.95 ahead of the car's origin.
    SceneObject* probe = point("CrashProbe", &car, {0, 0.7f, 1.95f});
    driver->eventPoint = probe;
    driver->CrashLayer =
        LayerMask::allBut({LayerMask::IgnoreRaycast, LayerMask::Water, LayerMask::Player, LayerMask::UI});
    d.driver = driver;

    // The limp body: one tumbling box, off while seated.
    auto* body = d.figure->addComponent<Rigidbody>();
    // While the body is kinematic and its box disabled, physics neither moves the seated figure
    // nor lets it collide. The box is 0.9 high around a centre at 0.25, so it spans -0.2 to 0.7 in
    // the figure's own space.
    body->setMass(12.0f);
    body->setIsKinematic(true);
    auto* box = d.figure->addComponent<BoxCollider>();
    box->setSize({0.5f, 0.9f, 0.45f});
    box->setCenter({0, 0.25f, 0});
    box->setEnabled(false);

    auto* poses = d.holder->addComponent<game::RaziVoduIK>();
    poses->avatar = d.animator;
    poses->bodyObj = hips;
    poses->leftFootObj = footL;
    poses->rightFootObj = footR;
    poses->leftHandObj = handL;
    poses->rightHandObj = handR;
    poses->lookAtObj = look;
    // The path follows the bone names below the figure; if the rig has no such chain, Chest stays
    // unset.
    if (Transform* chest = d.figure->transform().find("Hips/Spine/Chest")) poses->Chest = &chest->sceneObject();
    poses->carcontrol = raceCar;
    // Stunt 1 lays the body forward (the pose driver pitches it 90 degrees): superman, arms
    // stretched ahead, legs back. Stunt 2: arms out like wings, feet up. All within reach.
    poses->StuntBodyPosition = {{}, {0, 0.1f, 0.05f}, {0, 0.04f, 0.1f}};
    // Entry 0 is left empty in each list so that the index equals the stunt number. Keep the six
    // lists equally long, and mirror x between left and right, as with -0.15 and 0.15 for the
    // feet.
    poses->StuntLeftFootPosition = {{}, {-0.15f, 0.15f, -0.35f}, {-0.2f, 0.0f, 0.35f}};
    poses->StuntRigthFootPosition = {{}, {0.15f, 0.15f, -0.35f}, {0.2f, 0.0f, 0.35f}};
    poses->StuntLeftHandPosition = {{}, {-0.18f, 0.15f, 0.72f}, {-0.45f, 0.45f, 0.1f}};
    poses->StuntRigthHandPosition = {{}, {0.18f, 0.15f, 0.72f}, {0.45f, 0.45f, 0.1f}};
    poses->StuntLookAttPosition = {{}, {0, 0.3f, 3.0f}, {0, 0.9f, 3.0f}};
    d.poses = poses;
    // The seat fit was added before the poses existed, so it receives them only here.
    fit->poses = poses;

    // This sits on the gaze point itself, the same object that the driver animation and the poses
    // hold.
    auto* head = look->addComponent<game::HeadIKMover>();
    head->carcontrol = raceCar;

    auto* eyes = d.figure->addComponent<game::Eye_Twinker>();
    if (Transform* face = d.figure->transform().find("Body")) {
        // buildBabyFigure gives each part a skinned renderer, so this lookup needs no null check.
        auto* morpher = face->sceneObject().getComponent<SkinnedMeshRenderer>();
        eyes->CharacterMorpher = morpher;
        if (const auto& mesh = morpher->sharedMesh()) {
            eyes->EyeMorphCannelL = mesh->blendShapeIndex("blink_L");
            eyes->EyeMorphCannelR = mesh->blendShapeIndex("blink_R");
        }
    }
    eyes->TwinkerInterval = 3.2f;
    d.eyes = eyes;
    return d;
}

}  // namespace cc::content
