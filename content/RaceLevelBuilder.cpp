#include "content/RaceLevelBuilder.h"

#if defined(CC_HAS_CONTENT_RACECARBINDING)
#include "content/RaceCarBinding.h"  // optional
#endif
#if defined(CC_HAS_CONTENT_CARCATALOGUE)
#include "content/CarCatalogue.h"  // optional
#endif
#if defined(CC_HAS_CONTENT_PICKUPPREFABS)
#include "content/PickupPrefabs.h"  // optional
#endif

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/level/BeepSound.h"
#include "game/level/CarStabilizer.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelAudio.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelSlider.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Slots.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cc::content {

using namespace cc::game;

namespace {

struct RaceRunSettings {
    bool developmentRun = false;
};

Quaternion headingRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0)); }

Vector3 at(const LayoutPlace& p, float y) { return Vector3(p.x, y + p.y, p.z); }

// A simple arcade car for the levels until the vehicle package drives them: it takes the
// pedals, the wheel and the keys, accelerates along its heading and turns with the steering.
class StandInCar : public RaceCar {
public:
    float topSpeed = 24.0f;     // m/s
    float acceleration = 9.0f;  // m/s^2
    float turnRate = 95.0f;     // degrees a second at full lock
    float forward = 0.0f;       // m/s along the heading
    bool readKeys = true;

    void onFixedUpdate() override {
        const float dt = Time::deltaTime();
        if (isKinematic) {
            forward = 0.0f;
            return;
        }
        float throttle = throttleInput, steer = steerInput, brake = brakeInput;
        if (readKeys && controllerType == ControllerType::Keyboard) {
            throttle = std::max(throttle, Input::getAxis("Vertical"));
            if (Input::getAxis("Vertical") < 0.0f) brake = std::max(brake, -Input::getAxis("Vertical"));
            if (std::abs(Input::getAxis("Horizontal")) > std::abs(steer)) steer = Input::getAxis("Horizontal");
        }
        if (controllerType == ControllerType::Mobile && steerWithAccelerometer)
            steer = std::clamp(Input::acceleration().x * gyroSensitivity, -1.0f, 1.0f);
        if (!canControl) throttle = steer = 0.0f, brake = 1.0f;
        forward += (acceleration * std::clamp(throttle, 0.0f, 1.0f) - 14.0f * std::clamp(brake, 0.0f, 1.0f) -
                    0.15f * forward) * dt;
        forward = std::clamp(forward, 0.0f, topSpeed);
        const float grip = std::min(1.0f, forward / 6.0f);
        transform().rotate(Vector3(0, 1, 0), std::clamp(steer, -1.0f, 1.0f) * turnRate * grip * dt, Space::World);
        Vector3 ahead = transform().forward();
        ahead.y = 0;
        if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead);
        velocity = ahead * forward;
        transform().setPosition(transform().position() + velocity * dt);
        speed = forward * 3.6f;
        pendingTorque = Vector3(0.0f);
    }
};

// Keeps the camera behind and above the car.
class ChaseCamera : public Component {
public:
    Ref<SceneObject> target;
    float distance = 11.0f, height = 5.0f;
    ChaseCamera() { on("SetCameraTarget", &ChaseCamera::setTarget); }
    void setTarget(const Value& v) {
        if (auto* o = v.as<SceneObject>()) target = o;
    }
    void onLateUpdate() override {
        if (!target) return;
        const Transform& t = target->transform();
        Vector3 back = t.forward();
        back.y = 0;
        if (glm::length(back) < 1e-4f) back = Vector3(0, 0, 1);
        back = glm::normalize(back);
        transform().setPosition(t.position() - back * distance + Vector3(0, height, 0));
        transform().lookAt(t.position() + Vector3(0, 1, 0));
    }
};

// Plays the level's clips on a real source once the clip asset is found; without it the
// level keeps its own timing, so waits on "not playing" behave the same.
class MixerLevelAudio : public LevelAudio {
public:
    void play() override {
        LevelAudio::play();
        if (AudioSource* s = source(); s && (s->clip = Assets::load<AudioClip>(clip.name))) {
            s->loop = loop;
            s->volume = volume;
            s->play();
        }
    }
    void stop() override {
        LevelAudio::stop();
        if (AudioSource* s = source()) s->stop();
    }
    void playOneShot(const LevelClip& c) override {
        LevelAudio::playOneShot(c);
        if (AudioSource* s = source())
            if (auto shot = Assets::load<AudioClip>(c.name)) s->playOneShot(shot);
    }
    bool isPlaying() const override {
        AudioSource* s = getComponent<AudioSource>();
        if (s && s->clip) return s->isPlaying() || LevelAudio::isPlaying();
        return LevelAudio::isPlaying();
    }

private:
    AudioSource* source() {
        AudioSource* s = getComponent<AudioSource>();
        if (!s) {
            s = sceneObject().addComponent<AudioSource>();
            s->playOnAwake = false;
        }
        return s;
    }
};

// Shows the level's texts, images and slider through the UI toolkit: each frame the toolkit
// elements on the same objects take what the level logic set.
class LevelScreenMirror : public Component {
public:
    void onStart() override { collect(); }
    void onLateUpdate() override {
        for (auto& [from, to] : texts_)
            if (from && to) {
                to->text = from->text;
                to->color = from->color;
            }
        for (auto& [from, to] : images_)
            if (from && to) {
                to->color = from->color;
                to->fillAmount = from->fillAmount;
                to->setEnabled(from->enabled());
                if (from->sprite != sprites_[to.get()]) {
                    sprites_[to.get()] = from->sprite;
                    if (!from->sprite.empty())
                        if (auto t = Assets::load<Texture2D>("ui/" + from->sprite)) to->sprite = t;
                }
            }
        for (auto& [from, to] : sliders_)
            if (from && to && to->value() != from->value) to->setValueWithoutNotify(from->value);
    }

private:
    void collect() {
        for (LevelText* t : sceneObject().getComponentsInChildren<LevelText>(true))
            if (auto* view = t->getComponent<ui::Text>()) texts_.emplace_back(t, view);
        for (LevelImage* i : sceneObject().getComponentsInChildren<LevelImage>(true))
            if (auto* view = i->getComponent<ui::Image>()) images_.emplace_back(i, view);
        for (LevelSlider* sl : sceneObject().getComponentsInChildren<LevelSlider>(true))
            if (auto* view = sl->getComponent<ui::Slider>()) {
                Ref<LevelSlider> model(sl);
                view->onValueChanged.addListener([model](float v) {
                    if (model) model->value = v;
                });
                sliders_.emplace_back(sl, view);
            }
    }
    std::vector<std::pair<Ref<LevelText>, Ref<ui::Text>>> texts_;
    std::vector<std::pair<Ref<LevelImage>, Ref<ui::Image>>> images_;
    std::vector<std::pair<Ref<LevelSlider>, Ref<ui::Slider>>> sliders_;
    std::map<const ui::Image*, std::string> sprites_;
};

std::shared_ptr<Material> material(const char* shader, const Color& c) {
    auto m = std::make_shared<Material>(shader);
    m->setColor(c);
    return m;
}

SceneObject* meshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                        SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::create(name, parent);
    o->addComponent<MeshFilter>()->setMesh(std::move(mesh));
    o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return o;
}

struct Anchor {
    Vector2 at{0.5f, 0.5f};
};
constexpr Anchor kCenter{{0.5f, 0.5f}}, kTop{{0.5f, 1.0f}}, kTopLeft{{0.0f, 1.0f}}, kTopRight{{1.0f, 1.0f}},
    kBottomLeft{{0.0f, 0.0f}}, kBottomRight{{1.0f, 0.0f}}, kBottom{{0.5f, 0.0f}};

SceneObject* uiObject(const std::string& name, SceneObject* parent, bool active = true, Vector2 pos = {0, 0},
                      Vector2 size = {100, 100}, Anchor anchor = kCenter) {
    SceneObject* o = ui::createElement(name, parent, pos, size);
    if (auto* rt = ui::rectTransformOf(*o)) {
        rt->anchorMin = rt->anchorMax = anchor.at;
        rt->pivot = anchor.at;
    }
    o->setActive(active);
    return o;
}

// A full-screen group.
SceneObject* uiGroup(const std::string& name, SceneObject* parent, bool active = true) {
    SceneObject* o = ui::createElement(name, parent);
    if (auto* rt = ui::rectTransformOf(*o)) rt->stretchToParent();
    o->setActive(active);
    return o;
}

LevelText* uiText(const std::string& name, SceneObject* parent, const std::string& text = "", Vector2 pos = {0, 0},
                  Vector2 size = {400, 60}, int fontSize = 28, Anchor anchor = kCenter) {
    SceneObject* o = uiObject(name, parent, true, pos, size, anchor);
    auto* t = o->addComponent<LevelText>();
    t->text = text;
    auto* view = o->addComponent<ui::Text>();
    view->text = text;
    view->fontSize = fontSize;
    view->alignment = ui::TextAnchor::MiddleCenter;
    view->raycastTarget = false;
    return t;
}

LevelImage* uiImage(const std::string& name, SceneObject* parent, const std::string& sprite, Vector2 pos, Vector2 size,
                    Anchor anchor = kCenter, Color color = Color(1, 1, 1, 1), bool active = true) {
    SceneObject* o = uiObject(name, parent, active, pos, size, anchor);
    auto* img = o->addComponent<LevelImage>();
    img->color = color;
    img->sprite = sprite;
    auto* view = o->addComponent<ui::Image>();
    view->color = color;
    if (!sprite.empty()) view->sprite = Assets::load<Texture2D>("ui/" + sprite);
    return img;
}

SceneObject* uiButton(const std::string& name, SceneObject* parent, const std::string& caption, Vector2 pos, Vector2 size,
                      std::function<void()> onClick, Anchor anchor = kCenter, bool active = true) {
    LevelImage* img = uiImage(name, parent, "button", pos, size, anchor, Color(1, 1, 1, 1), active);
    SceneObject* o = &img->sceneObject();
    o->addComponent<ui::Button>()->onClick.addListener(std::move(onClick));
    if (!caption.empty()) {
        LevelText* label = uiText(name + "Label", o, caption, {0, 0}, size, 26);
        if (auto* rt = ui::rectTransformOf(label->sceneObject())) rt->stretchToParent();
    }
    return o;
}

// The island's collision surface. The generated island is a square height grid: a flat plateau
// where the road runs, sloping into the sea. Colliding with every one of its thousands of small
// triangles costs the physics several times the rest of a race, so the surface is resampled on
// a few rings around the centre (exact where the plateau meets the slope), a few hundred
// triangles. Other meshes collide as they are.
float gridHeight(const Mesh& mesh, int n, float half, float x, float z) {
    const float fx = std::clamp((x / half * 0.5f + 0.5f) * static_cast<float>(n - 1), 0.0f, static_cast<float>(n - 1));
    const float fz = std::clamp((z / half * 0.5f + 0.5f) * static_cast<float>(n - 1), 0.0f, static_cast<float>(n - 1));
    const int x0 = std::min(static_cast<int>(fx), n - 2), z0 = std::min(static_cast<int>(fz), n - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    auto h = [&](int xi, int zi) { return mesh.vertices[static_cast<size_t>(zi * n + xi)].y; };
    return (h(x0, z0) * (1 - tx) + h(x0 + 1, z0) * tx) * (1 - tz) + (h(x0, z0 + 1) * (1 - tx) + h(x0 + 1, z0 + 1) * tx) * tz;
}

void collisionSurface(const Mesh& mesh, std::vector<Vector3>& verts, std::vector<int>& tris) {
    const int count = static_cast<int>(mesh.vertices.size());
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(count))));
    if (n * n != count || n < 8) {
        verts = mesh.vertices;
        for (uint32_t i : mesh.triangles()) tris.push_back(static_cast<int>(i));
        return;
    }
    float half = 0.0f;
    for (const Vector3& v : mesh.vertices) half = std::max(half, std::abs(v.x));
    constexpr int kSegments = 48;
    constexpr float kRings[] = {0.35f, 0.6f, 0.68f, 0.76f, 0.84f, 0.92f, 1.0f};
    constexpr int kRingCount = static_cast<int>(sizeof kRings / sizeof kRings[0]);
    verts.emplace_back(0.0f, 0.0f, 0.0f);  // centre: set to the inner ring's mean height below
    float inner = 0.0f;
    for (float ring : kRings)
        for (int k = 0; k < kSegments; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kSegments;
            const float x = std::cos(a) * ring * half, z = std::sin(a) * ring * half;
            const float y = gridHeight(mesh, n, half, x, z);
            if (ring == kRings[0]) inner += y / kSegments;
            verts.emplace_back(x, y, z);
        }
    verts[0].y = inner;
    auto at = [](int ring, int k) { return 1 + ring * kSegments + (k % kSegments); };
    for (int k = 0; k < kSegments; ++k) tris.insert(tris.end(), {0, at(0, k + 1), at(0, k)});
    for (int r = 0; r + 1 < kRingCount; ++r)
        for (int k = 0; k < kSegments; ++k)
            tris.insert(tris.end(), {at(r, k), at(r, k + 1), at(r + 1, k), at(r + 1, k), at(r, k + 1), at(r + 1, k + 1)});
}

RaziVoduColorPal palette(std::initializer_list<Color> colors) { return RaziVoduColorPal{std::vector<Color>(colors)}; }

Color rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

}  // namespace

void setRaceDevelopmentRun(bool on) { Slots::current().get<RaceRunSettings>().developmentRun = on; }

void buildRaceLevel(int level) {
    LevelLayout layout = loadLevelLayout(levelLayoutPath(level));
    if (layout.level != level)
        throw std::runtime_error(layout.file + ": 'level " + std::to_string(layout.level) + "' where level " +
                                 std::to_string(level) + " is expected");
    buildRaceLevel(layout);
}

void buildRaceLevel(const LevelLayout& layout) {
    // Materials shared by the level's pieces; the controller tints them from the theme.
    auto islandMat = material("Custom/IslandGround", rgb(118, 118, 118));
    auto trackMat = material("Custom/Track", Color(0.5f, 0.5f, 0.5f));
    auto spinMat = material("Custom/Track", Color(0.5f, 0.5f, 0.5f));
    auto catapultMat = material("Custom/Track", Color(0.5f, 0.5f, 0.5f));
    auto pillarMat = material("Diffuse", rgb(230, 90, 60));
    auto crateMat = material("Diffuse", rgb(170, 120, 70));
    auto waterMat = material("Unlit/Texture", rgb(70, 160, 220));
    auto skyMat = material("Skybox/Unlit", Color(1, 1, 1));
    auto palmMat = material("Diffuse", rgb(60, 150, 60));
    auto carMat = material("Diffuse", rgb(230, 40, 40));
    auto checkMat = material("Unlit/Transparent", Color(1, 1, 1, 0.25f));

    // Light and sky.
    SceneObject* sun = SceneObject::create("Directional Light");
    sun->addComponent<Light>()->intensity = 1.1f;
    sun->transform().setEulerAngles(Vector3(50, -30, 0));
    RenderSettings::setFog(true);
    SceneObject::create("SkyTop")->addComponent<MeshRenderer>()->setSharedMaterial(skyMat);

    // Water around the island, then the island itself.
    const float sea = 4.0f * std::max(layout.islandRx, layout.islandRz);
    SceneObject* waterObj = meshObject("Water", MeshShapes::plane(sea, 8), waterMat);
    waterObj->setTag("Water");
    waterObj->transform().setPosition(Vector3(0, -0.6f, 0));
    // The generated island is a plateau (inner 60 % of its radius, where the road runs) that
    // slopes into the sea; it is stretched so the layout's oval sits on the plateau.
    std::shared_ptr<Mesh> islandMesh = Assets::load<Mesh>("meshes/island");
    const bool generated = islandMesh != nullptr;
    if (!generated) islandMesh = MeshShapes::cylinder(1.0f, 1.0f, 64);
    SceneObject* island = meshObject("island_empty", islandMesh, islandMat);
    if (generated) {
        constexpr float kMeshRadius = 60.0f, kPlateau = 0.6f, kLayoutFill = 0.75f;
        const float k = kLayoutFill / kPlateau / kMeshRadius;
        island->transform().setLocalScale(Vector3(layout.islandRx * k, 1.0f, layout.islandRz * k));
        island->transform().setPosition(Vector3(0, -0.02f, 0));
        islandMat->setTextureScale("_Splat_R", Vector2(24.0f));
    } else {
        island->transform().setPosition(Vector3(0, -0.5f, 0));
        island->transform().setLocalScale(Vector3(2 * layout.islandRx, 1.0f, 2 * layout.islandRz));
    }
#if defined(CC_HAS_CONTENT_RACECARBINDING)
    {
        std::vector<Vector3> verts;
        std::vector<int> tris;
        collisionSurface(*islandMesh, verts, tris);
        addIslandCollider(*island, std::move(verts), std::move(tris));
        // The sea: a trigger below its surface (a car on the island stays clear of it), and a
        // floor under it so nothing falls forever.
        addBoxCollider(*waterObj, Vector3(sea, 2.5f, sea), true, Vector3(0, -1.25f, 0));
        SceneObject* seabed = SceneObject::create("Seabed");
        seabed->transform().setPosition(Vector3(0, -8.0f, 0));
        addBoxCollider(*seabed, Vector3(sea, 2.0f, sea));
    }
#endif

    // The track loop: one road slab per edge, and the corner points the bots follow.
    SceneObject* track = SceneObject::create("Track");
    SceneObject* path = SceneObject::create("TrackPath");
    for (size_t i = 0; i < layout.track.size(); ++i) {
        const LayoutPlace& a = layout.track[i];
        const LayoutPlace& b = layout.track[(i + 1) % layout.track.size()];
        Vector3 pa = at(a, 0.0f), pb = at(b, 0.0f);
        Vector3 d = pb - pa;
        const float len = glm::length(Vector3(d.x, 0, d.z));
        const Vector3 slabSize(layout.trackWidth, 0.2f, len + 2.0f);
        SceneObject* slab = meshObject("TrackPiece" + std::to_string(i), MeshShapes::cube(slabSize), trackMat, track);
#if defined(CC_HAS_CONTENT_RACECARBINDING)
        addBoxCollider(*slab, slabSize);
#endif
        slab->transform().setPosition((pa + pb) * 0.5f + Vector3(0, 0.05f, 0));
        slab->transform().setRotation(headingRotation(glm::degrees(std::atan2(d.x, d.z))));
        SceneObject::create("Corner" + std::to_string(i), path)->transform().setPosition(pa);
    }
    for (size_t i = 0; i < layout.ramps.size(); ++i) {
        const LayoutRamp& r = layout.ramps[i];
        const Vector3 rampSize(layout.trackWidth * 0.8f, 0.3f, r.length);
        SceneObject* ramp = meshObject("Ramp" + std::to_string(i), MeshShapes::cube(rampSize), trackMat, track);
#if defined(CC_HAS_CONTENT_RACECARBINDING)
        addBoxCollider(*ramp, rampSize);
#endif
        const float pitch = -glm::degrees(std::atan2(r.height, r.length));
        ramp->transform().setPosition(at(r.at, r.height * 0.5f));
        ramp->transform().setRotation(headingRotation(r.at.heading) * glm::angleAxis(glm::radians(pitch), Vector3(1, 0, 0)));
        ramp->setTag("ramp");
    }
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        const LayoutPiece& p = layout.pieces[i];
        SceneObject* piece = meshObject(p.kind + std::to_string(i), MeshShapes::cylinder(2.0f, 0.3f, 24),
                                        p.kind == "spin" ? spinMat : catapultMat, track);
        piece->transform().setPosition(at(p.at, 0.2f));
        piece->transform().setRotation(headingRotation(p.at.heading));
        piece->setTag(p.kind);
    }
    for (size_t i = 0; i < layout.pillars.size(); ++i) {
        const LayoutPillar& p = layout.pillars[i];
        SceneObject* pillar = meshObject("Pillar" + std::to_string(i), MeshShapes::cylinder(0.8f, p.height, 16), pillarMat);
        pillar->transform().setPosition(at(p.at, p.height * 0.5f));
        pillar->setTag("pillar");
    }
    for (size_t i = 0; i < layout.crates.size(); ++i) {
        SceneObject* crate = meshObject("Crate" + std::to_string(i), MeshShapes::cube(Vector3(1.5f)), crateMat);
        crate->transform().setPosition(at(layout.crates[i], 0.75f));
        crate->setTag("crate");
    }
    for (size_t i = 0; i < layout.palms.size(); ++i) {
        SceneObject* palm = meshObject("Palm" + std::to_string(i), MeshShapes::cylinder(0.4f, 6.0f, 8), palmMat);
        palm->transform().setPosition(at(layout.palms[i], 3.0f));
        palm->setTag("palm");
    }

    // Start, checkpoints and the track end.
    SceneObject* spawn = SceneObject::create("SpawnPosition");
    spawn->transform().setPositionAndRotation(at(layout.spawn, 0.6f), headingRotation(layout.spawn.heading));
    SceneObject* checkpoints = SceneObject::create("CheckpointManager");
    for (size_t i = 0; i < layout.checkpoints.size(); ++i) {
        SceneObject* c = meshObject("checkpoint" + std::to_string(i),
                                    MeshShapes::cube(Vector3(layout.trackWidth, 4.0f, 0.3f)), checkMat, checkpoints);
        c->transform().setPositionAndRotation(at(layout.checkpoints[i], 2.0f), headingRotation(layout.checkpoints[i].heading));
        c->setTag("checkpoint");
    }
    SceneObject* trackEnd =
        meshObject("trackend", MeshShapes::cube(Vector3(layout.trackWidth, 4.0f, 0.3f)), checkMat);
    trackEnd->transform().setPositionAndRotation(at(layout.trackEnd, 2.0f), headingRotation(layout.trackEnd.heading));
    trackEnd->setTag("trackend");

    // The player car and the camera behind it.
#if defined(CC_HAS_CONTENT_RACECARBINDING)
    RaceCar* car = nullptr;
    SceneObject* carObj =
        buildVehicleRaceCar("PlayerCar", spawn->transform().position(), spawn->transform().rotation(), &car);
#if defined(CC_HAS_CONTENT_CARCATALOGUE)
    installCarCatalogue(carObj, false, dynamic_cast<Component*>(car));
#else
    meshObject("Body", MeshShapes::cube(Vector3(1.8f, 1.0f, 3.6f)), carMat, carObj)->transform().setLocalPosition(Vector3(0, 0.8f, 0));
#endif
#else
    SceneObject* carObj = meshObject("PlayerCar", MeshShapes::cube(Vector3(1.8f, 1.0f, 3.6f)), carMat);
    carObj->setTag("Player");
    carObj->transform().setPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
    auto* car = carObj->addComponent<StandInCar>();
#endif
    carObj->addComponent<CarStabilizer>();
    SceneObject* camObj = SceneObject::create("FollowCamera");
    camObj->setTag("MainCamera");
    auto* camera = camObj->addComponent<Camera>();
    camera->farClipPlane = 2000.0f;
    camera->backgroundColor = layout.snow ? rgb(200, 215, 230) : rgb(130, 195, 240);
#if defined(CC_HAS_CONTENT_RACECARBINDING)
    attachFollowCamera(*camObj, *carObj);
#else
    camObj->addComponent<ChaseCamera>()->target = carObj;
#endif

    // The level screen. The controller is created first so the buttons can call it.
    SceneObject* manager = SceneObject::create("Manager");
    auto* level = manager->addComponent<DaveDevudiLevelControl>();
    Ref<DaveDevudiLevelControl> lc(level);
    auto call = [lc](void (DaveDevudiLevelControl::*op)()) {
        return [lc, op] {
            if (lc) (lc.get()->*op)();
        };
    };
    if (!SceneObject::findObjectOfType<ui::EventSystem>()) SceneObject::create("EventSystem")->addComponent<ui::EventSystem>();
    SceneObject* canvas = SceneObject::create("Canvas");
    auto* canvasComp = canvas->addComponent<ui::Canvas>();
    canvasComp->uiScaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
    canvasComp->referenceResolution = Vector2(1280, 720);
    canvasComp->matchWidthOrHeight = 0.5f;
    canvas->addComponent<ui::RectTransform>();
    canvas->addComponent<ui::GraphicRaycaster>();
    const Color panelTint(0.1f, 0.15f, 0.3f, 0.85f);

    SceneObject* gameUI = uiGroup("GameUI", canvas);
    uiImage("ClockIcon", gameUI, "clock", {-110, -20}, {48, 48}, kTop);
    LevelText* timeText = uiText("TimeText", gameUI, "", {0, -12}, {220, 64}, 44, kTop);
    uiImage("CoinIcon", gameUI, "coin", {20, -20}, {44, 44}, kTopLeft);
    LevelText* coinText = uiText("CoinText", gameUI, "", {70, -16}, {280, 52}, 30, kTopLeft);
    LevelText* pointText = uiText("PointText", gameUI, "", {-110, -16}, {260, 52}, 30, kTopRight);
    SceneObject* menuButton = uiObject("MenuButton", gameUI, true, {-20, -20}, {72, 72}, kTopRight);
    menuButton->addComponent<ui::Image>()->sprite = Assets::load<Texture2D>("ui/pause");
    menuButton->addComponent<ui::EventTrigger>()->addListener(
        ui::EventTriggerType::PointerDown, [lc](ui::PointerEventData&) {
            if (lc) lc->MenuButtonPressed();
        });

    SceneObject* carUI = uiGroup("CarUI", canvas, false);
    auto* gas = uiImage("gas", carUI, "button_round", {-40, 40}, {150, 150}, kBottomRight, Color(0.3f, 0.9f, 0.3f, 0.8f));
    auto* brake = uiImage("brake", carUI, "button_round", {-220, 40}, {120, 120}, kBottomRight, Color(0.95f, 0.3f, 0.3f, 0.8f));
    auto* wheelStart = uiImage("SteeringWheel", carUI, "wheel", {40, 40}, {200, 200}, kBottomLeft, Color(1, 1, 1, 0.8f));
    // Pedals and wheel feed the car the way the keys do.
    Ref<RaceCar> carRef(car);
    auto hold = [carRef](SceneObject& pedal, float RaceCar::*input) {
        auto* trigger = pedal.addComponent<ui::EventTrigger>();
        trigger->addListener(ui::EventTriggerType::PointerDown, [carRef, input](ui::PointerEventData&) {
            if (carRef) carRef.get()->*input = 1.0f;
        });
        trigger->addListener(ui::EventTriggerType::PointerUp, [carRef, input](ui::PointerEventData&) {
            if (carRef) carRef.get()->*input = 0.0f;
        });
    };
    hold(gas->sceneObject(), &RaceCar::throttleInput);
    hold(brake->sceneObject(), &RaceCar::brakeInput);
    {
        auto* trigger = wheelStart->sceneObject().addComponent<ui::EventTrigger>();
        // Turning the wheel: sideways from where it was grabbed.
        auto steerTo = [carRef](ui::PointerEventData& d) {
            if (!carRef || !carRef->steerWithWheel) return;
            carRef->steerInput = std::clamp((d.position.x - d.pressPosition.x) / 80.0f, -1.0f, 1.0f);
        };
        trigger->addListener(ui::EventTriggerType::PointerDown, steerTo);
        trigger->addListener(ui::EventTriggerType::Drag, steerTo);
        trigger->addListener(ui::EventTriggerType::PointerUp, [carRef](ui::PointerEventData&) {
            if (carRef) carRef->steerInput = 0.0f;
        });
    }
    SceneObject* resetButton =
        uiButton("ResetButton", carUI, "Reset", {0, 40}, {180, 70}, call(&DaveDevudiLevelControl::ResetCar), kBottom, false);

    SceneObject* countHolder = uiGroup("CountDownHolder", canvas, false);
    LevelText* countDown = uiText("CountDown", countHolder, "", {0, 40}, {400, 200}, 150);

    SceneObject* modeWindow = uiObject("StabilizerWindow", canvas, false, {0, -40}, {760, 300});
    modeWindow->addComponent<ui::Image>()->color = panelTint;
    uiText("ModeTitle", modeWindow, "Stabilisation", {0, 100}, {700, 60}, 36);
    uiButton("NoStabilisationButton", modeWindow, "None", {-240, -30}, {210, 90}, call(&DaveDevudiLevelControl::SetNoStabilisation));
    uiButton("MediumStabilisationButton", modeWindow, "Medium", {0, -30}, {210, 90}, call(&DaveDevudiLevelControl::SetMediumStabilisation));
    uiButton("HardStabilisationButton", modeWindow, "Hard", {240, -30}, {210, 90}, call(&DaveDevudiLevelControl::SetHardStabilisation));
    SceneObject* hint = uiObject("HintWindow", canvas, false, {0, 210}, {760, 90});
    hint->addComponent<ui::Image>()->color = panelTint;
    uiText("HintText", hint, "Collect the coins before the clock runs out!", {0, 0}, {740, 80}, 28);

    SceneObject* menuUI = uiObject("MenuUI", canvas, false, {0, 0}, {820, 520});
    menuUI->addComponent<ui::Image>()->color = panelTint;
    uiText("PauseTitle", menuUI, "Pause", {0, 210}, {600, 70}, 44);
    uiButton("ResumeButton", menuUI, "Resume", {-250, 110}, {220, 80}, call(&DaveDevudiLevelControl::UnpauseGame));
    uiButton("RestartButton", menuUI, "Restart", {0, 110}, {220, 80}, call(&DaveDevudiLevelControl::RestartLevel));
    uiButton("MainMenuButton", menuUI, "Menu", {250, 110}, {220, 80}, call(&DaveDevudiLevelControl::GoToMainScene));
    SceneObject* controlMenu = uiObject("ControlMenu", menuUI, true, {0, -90}, {780, 280});
    uiText("ControlTitle", controlMenu, "Steering", {0, 110}, {600, 50}, 30);
    LevelImage* tiltImage =
        uiButton("TiltButton", controlMenu, "Tilt", {-150, 30}, {240, 80}, call(&DaveDevudiLevelControl::SetTiltControl))
            ->getComponent<LevelImage>();
    LevelImage* wheelImage = uiButton("WheelButton", controlMenu, "Wheel", {150, 30}, {240, 80},
                                      call(&DaveDevudiLevelControl::SetSteeringWheelControl))
                                 ->getComponent<LevelImage>();
    uiText("SensitivityLabel", controlMenu, "Sensitivity", {0, -45}, {400, 40}, 24);
    SceneObject* sliderObj = uiObject("TiltSensivity", controlMenu, true, {0, -95}, {500, 40});
    sliderObj->addComponent<ui::Image>()->color = Color(1, 1, 1, 0.5f);
    auto* slider = sliderObj->addComponent<LevelSlider>();
    SceneObject* handle = uiObject("Handle", sliderObj, true, {0, 0}, {40, 56});
    handle->addComponent<ui::Image>()->sprite = Assets::load<Texture2D>("ui/dot");
    auto* sliderView = sliderObj->addComponent<ui::Slider>();
    sliderView->handleRect = ui::rectTransformOf(*handle);
    sliderView->setValueWithoutNotify(0.5f);

    SceneObject* endUI = uiObject("LevelCompletetUI", canvas, false, {0, 0}, {860, 600});
    endUI->addComponent<ui::Image>()->color = panelTint;
    LevelText* message = uiText("MessageText", endUI, "", {0, 240}, {800, 80}, 56);
    SceneObject* stars[3];
    for (int i = 0; i < 3; ++i) {
        uiImage("StarSlot" + std::to_string(i + 1), endUI, "star_empty", {-150.0f + 150.0f * i, 130}, {120, 120});
        stars[i] = &uiImage("Star" + std::to_string(i + 1), endUI, "star", {-150.0f + 150.0f * i, 130}, {120, 120},
                            kCenter, Color(1, 1, 1, 1), false)
                        ->sceneObject();
    }
    auto* completeImage = uiImage("LevelCompleteImage", endUI, "", {-330, 130}, {110, 110});
    LevelText* endCoins = uiText("EndCoinText", endUI, "", {-120, 20}, {240, 60}, 40);
    LevelText* endPoints = uiText("EndPointText", endUI, "", {140, 20}, {300, 60}, 40);
    LevelText* feedback = uiText("CoinAmoutFeedBack", endUI, "", {0, -50}, {600, 60}, 40);
    SceneObject* recordFeedback = &uiText("RecordFeedBack", endUI, "Record!", {300, 220}, {200, 50}, 30)->sceneObject();
    recordFeedback->setActive(false);
    auto* ring = uiImage("TimerCircle", endUI, "dot", {340, -200}, {90, 90}, kCenter, Color(1, 0.85f, 0.2f, 1));
    if (auto* ringView = ring->getComponent<ui::Image>()) ringView->type = ui::ImageType::Filled;
    SceneObject* nextButton =
        uiButton("NextButton", endUI, "Next", {180, -200}, {220, 90}, call(&DaveDevudiLevelControl::LoadNextLevel), kCenter, false);
    uiButton("EndRestartButton", endUI, "Retry", {-60, -200}, {200, 90}, call(&DaveDevudiLevelControl::RestartLevel));
    uiButton("EndMenuButton", endUI, "Menu", {-290, -200}, {200, 90}, call(&DaveDevudiLevelControl::GoToMainScene));
    SceneObject* continueMenu = uiObject("ContinueMenu", endUI, false, {0, -120}, {600, 100});
    uiButton("ContinueButton", continueMenu, "Continue", {0, 0}, {280, 90}, call(&DaveDevudiLevelControl::Continue));
    SceneObject* popup = SceneObject::createTemplate("TextFeedBack");
    popup->addComponent<LevelText>();
    SceneObject* respawnEffect = SceneObject::createTemplate("RespawnEffect");
    canvas->addComponent<LevelScreenMirror>();

    // Sound sources.
    auto* voice = SceneObject::create("SpeakerVoice")->addComponent<MixerLevelAudio>();
    auto* ambient = SceneObject::create("AmbientAudio")->addComponent<MixerLevelAudio>();
    auto* horn = SceneObject::create("HornAudio")->addComponent<MixerLevelAudio>();
    SceneObject* beepObj = SceneObject::create("BeepControl");
    beepObj->addComponent<MixerLevelAudio>();
    auto* beep = beepObj->addComponent<BeepSound>();
    beep->CountDownBeep = {"beep", 0.15f};
    beep->TimeOverBeep = {"beep", 0.15f};

    // The level controller's settings and references.
    level->developmentRun = Slots::current().get<RaceRunSettings>().developmentRun;
    level->maximallevls = layout.levels;
    level->GameStartTimeSeconds = layout.clock;
    level->CountDownTime = layout.countdown;
    level->waitmodetime = layout.modewait;
    level->Snow = level->SnowMode = layout.snow;
    level->CarControl = car;
    level->currentCar = car;
    level->GameUI = gameUI;
    level->MenuUI = menuUI;
    level->LevelCompletetUI = endUI;
    level->CarUI = carUI;
    level->CountDownHolder = countHolder;
    level->ContinueMenu = continueMenu;
    level->StabilizerWindow = modeWindow;
    level->HintWindow = hint;
    level->ResetButton = resetButton;
    level->NextButton = nextButton;
    level->RecordFeedBack = recordFeedback;
    level->MenuButton = menuButton;
    level->ControlMenu = controlMenu;
    level->PointText = pointText;
    level->EndPointText = endPoints;
    level->CoinText = coinText;
    level->TimeText = timeText;
    level->MessageText = message;
    level->CountDown = countDown;
    level->CoinAmoutFeedBack = feedback;
    level->EndCoinText = endCoins;
    for (SceneObject* s : stars) level->Stars.emplace_back(s);
    level->TiltImage = {Ref<LevelImage>(tiltImage)};
    level->WheelImage = {Ref<LevelImage>(wheelImage)};
    level->MobileControlStart = {Ref<LevelImage>(wheelStart)};
    level->timercircle = {Ref<LevelImage>(ring)};
    level->gas = gas;
    level->brake = brake;
    level->LevelCompleteImage = completeImage;
    level->TiltSensivity = slider;
    level->SpeakerVoice = voice;
    level->AmbientAudio = ambient;
    level->HornAudio = horn;
    level->BeepControl = beep;
    level->HornSound = {{"horn", 0.6f}};
    level->LooseClip = {{"lose", 1.2f}};
    level->SucessClip = {{"success1", 1.2f}, {"success2", 1.2f}, {"success3", 1.2f}};
    level->Counting = {{"count3", 0.6f}, {"count2", 0.6f}, {"count1", 0.6f}, {"beep_go", 0.6f}, {"count4", 0.6f}};
    level->coinpickupclip = {"coinpick", 0.3f};
    level->maxNumbers = 5;
    for (int i = 0; i < level->maxNumbers; ++i) level->SpeakerVoices.push_back({"voice" + std::to_string(i), 0.8f});
    level->RespawnEffect = respawnEffect;
    level->PointFeedBack = popup;
    level->canvas = canvas;
    level->SpecialTarget = gameUI;
    level->CoinTarget = coinText->sceneObject();
    level->PointsTarget = pointText->sceneObject();
    level->TimeTarget = timeText->sceneObject();
    level->hideobjects = {Ref<SceneObject>(menuButton)};
    level->ColorPal = {
        palette({rgb(250, 200, 60), rgb(240, 120, 40), rgb(255, 255, 255), rgb(150, 140, 120), rgb(200, 225, 240)}),
        palette({rgb(70, 70, 80), rgb(240, 200, 40), rgb(220, 60, 50), rgb(90, 80, 110), rgb(110, 100, 140)}),
        palette({rgb(110, 190, 70), rgb(250, 230, 90), rgb(60, 120, 200), rgb(110, 150, 100), rgb(170, 210, 170)}),
        palette({rgb(150, 210, 240), rgb(255, 255, 255), rgb(60, 110, 200), rgb(150, 170, 200), rgb(220, 235, 245)}),
    };
    level->PillarCollor = rgb(230, 90, 60);
    level->CrateColor = rgb(170, 120, 70);
    level->TrackMaterial = trackMat;
    level->SpinMaterial = spinMat;
    level->CatapultMaterial = catapultMat;
    level->PillarMaterial = pillarMat;
    level->CrateMaterial = crateMat;
    level->Islandmat = islandMat;
    level->SkyCubeTop = skyMat;
    level->water = waterMat;
    level->Spalt_RNames = {"island/splat_sand", "island/splat_rock", "island/splat_grass", "island/splat_snow"};
    level->Spalt_GNames = {"island/splat_grass", "island/splat_dirt", "island/splat_jungle", "island/splat_rock"};
    level->Spalt_BNames = {"island/splat_pebbles", "island/splat_pebbles", "island/splat_dirt", "island/splat_pebbles"};
    level->watertexture = {"water/water_0", "water/water_1", "water/water_2", "water/water_3"};

    // The coins: trigger volumes the car's coin manager counts (without the pickup package they
    // are only scenery).
    for (size_t i = 0; i < layout.coins.size(); ++i) {
        const std::string name = "Coin" + std::to_string(i);
#if defined(CC_HAS_CONTENT_PICKUPPREFABS)
        makeCoin(name, at(layout.coins[i], 0.0f));
#else
        SceneObject* coin =
            meshObject(name, MeshShapes::cylinder(0.7f, 0.15f, 16), material("Diffuse", rgb(255, 210, 40)));
        coin->transform().setPositionAndRotation(at(layout.coins[i], 1.2f), glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0)));
        coin->setTag("Coin");
#endif
    }
#if defined(CC_HAS_CONTENT_PICKUPPREFABS)
    placePickups(layout.level, *carObj, *manager, *canvas);
#endif
}

std::vector<SceneEntry> raceLevelScenes() {
    std::vector<SceneEntry> out;
    for (int level = 1; level <= 20; ++level)
        out.push_back({level + 2, "Level" + std::to_string(level), [level] { buildRaceLevel(level); }});
    return out;
}

}  // namespace cc::content
