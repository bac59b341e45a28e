#include "content/RaceLevelBuilder.h"

#include <cmath>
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
#include "platform/core/Slots.h"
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

// Picks a coin up when the car drives through it while the race runs.
class CoinStandIn : public Component {
public:
    Ref<DaveDevudiLevelControl> level;
    Ref<RaceCar> car;
    float radius = 3.5f;
    void onUpdate() override {
        transform().rotate(Vector3(0, 1, 0), 120.0f * Time::deltaTime(), Space::World);
        if (!level || !car || !level->GameStartet) return;
        Vector3 d = car->transform().position() - transform().position();
        d.y = 0;
        if (glm::length(d) > radius) return;
        level->CoinAmount += 1;
        level->UpDateCoinFeedBack();
        sceneObject().setActive(false);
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

SceneObject* uiObject(const std::string& name, SceneObject* parent, bool active = true) {
    SceneObject* o = SceneObject::create(name, parent);
    o->setActive(active);
    return o;
}

LevelText* uiText(const std::string& name, SceneObject* parent, const std::string& text = "") {
    auto* t = uiObject(name, parent)->addComponent<LevelText>();
    t->text = text;
    return t;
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
    auto coinMat = material("Diffuse", rgb(255, 210, 40));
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
    SceneObject* island = meshObject("island_empty", MeshShapes::cylinder(1.0f, 1.0f, 64), islandMat);
    island->transform().setPosition(Vector3(0, -0.5f, 0));
    island->transform().setLocalScale(Vector3(2 * layout.islandRx, 1.0f, 2 * layout.islandRz));

    // The track loop: one road slab per edge, and the corner points the bots follow.
    SceneObject* track = SceneObject::create("Track");
    SceneObject* path = SceneObject::create("TrackPath");
    for (size_t i = 0; i < layout.track.size(); ++i) {
        const LayoutPlace& a = layout.track[i];
        const LayoutPlace& b = layout.track[(i + 1) % layout.track.size()];
        Vector3 pa = at(a, 0.0f), pb = at(b, 0.0f);
        Vector3 d = pb - pa;
        const float len = glm::length(Vector3(d.x, 0, d.z));
        SceneObject* slab =
            meshObject("TrackPiece" + std::to_string(i), MeshShapes::cube(Vector3(layout.trackWidth, 0.2f, len + 2.0f)),
                       trackMat, track);
        slab->transform().setPosition((pa + pb) * 0.5f + Vector3(0, 0.05f, 0));
        slab->transform().setRotation(headingRotation(glm::degrees(std::atan2(d.x, d.z))));
        SceneObject::create("Corner" + std::to_string(i), path)->transform().setPosition(pa);
    }
    for (size_t i = 0; i < layout.ramps.size(); ++i) {
        const LayoutRamp& r = layout.ramps[i];
        SceneObject* ramp = meshObject("Ramp" + std::to_string(i),
                                       MeshShapes::cube(Vector3(layout.trackWidth * 0.8f, 0.3f, r.length)), trackMat, track);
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
    SceneObject* carObj = meshObject("PlayerCar", MeshShapes::cube(Vector3(1.8f, 1.0f, 3.6f)), carMat);
    carObj->setTag("Player");
    carObj->transform().setPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
    auto* car = carObj->addComponent<StandInCar>();
    carObj->addComponent<CarStabilizer>();
    SceneObject* camObj = SceneObject::create("FollowCamera");
    camObj->setTag("MainCamera");
    camObj->addComponent<Camera>()->farClipPlane = 2000.0f;
    camObj->addComponent<ChaseCamera>()->target = carObj;

    // The level screen.
    SceneObject* canvas = SceneObject::create("Canvas");
    SceneObject* gameUI = uiObject("GameUI", canvas);
    LevelText* timeText = uiText("TimeText", gameUI);
    LevelText* coinText = uiText("CoinText", gameUI);
    LevelText* pointText = uiText("PointText", gameUI);
    SceneObject* menuButton = uiObject("MenuButton", gameUI);
    SceneObject* menuUI = uiObject("MenuUI", canvas, false);
    uiObject("ResumeButton", menuUI);
    uiObject("MainMenuButton", menuUI);
    uiObject("RestartButton", menuUI);
    SceneObject* controlMenu = uiObject("ControlMenu", menuUI);
    auto* tiltImage = uiObject("TiltButton", controlMenu)->addComponent<LevelImage>();
    auto* wheelImage = uiObject("WheelButton", controlMenu)->addComponent<LevelImage>();
    auto* slider = uiObject("TiltSensivity", controlMenu)->addComponent<LevelSlider>();
    SceneObject* endUI = uiObject("LevelCompletetUI", canvas, false);
    LevelText* message = uiText("MessageText", endUI);
    LevelText* endCoins = uiText("EndCoinText", endUI);
    LevelText* endPoints = uiText("EndPointText", endUI);
    LevelText* feedback = uiText("CoinAmoutFeedBack", endUI);
    auto* completeImage = uiObject("LevelCompleteImage", endUI)->addComponent<LevelImage>();
    SceneObject* nextButton = uiObject("NextButton", endUI, false);
    SceneObject* recordFeedback = uiObject("RecordFeedBack", endUI, false);
    SceneObject* continueMenu = uiObject("ContinueMenu", endUI, false);
    auto* ring = uiObject("TimerCircle", endUI)->addComponent<LevelImage>();
    SceneObject* stars[3];
    for (int i = 0; i < 3; ++i) stars[i] = uiObject("Star" + std::to_string(i + 1), endUI, false);
    SceneObject* carUI = uiObject("CarUI", canvas, false);
    auto* gas = uiObject("gas", carUI)->addComponent<LevelImage>();
    auto* brake = uiObject("brake", carUI)->addComponent<LevelImage>();
    auto* wheelStart = uiObject("SteeringWheel", carUI)->addComponent<LevelImage>();
    SceneObject* resetButton = uiObject("ResetButton", carUI, false);
    SceneObject* countHolder = uiObject("CountDownHolder", canvas, false);
    LevelText* countDown = uiText("CountDown", countHolder);
    SceneObject* modeWindow = uiObject("StabilizerWindow", canvas, false);
    uiObject("NoStabilisationButton", modeWindow);
    uiObject("MediumStabilisationButton", modeWindow);
    uiObject("HardStabilisationButton", modeWindow);
    SceneObject* hint = uiObject("HintWindow", canvas, false);
    SceneObject* popup = SceneObject::createTemplate("TextFeedBack");
    popup->addComponent<LevelText>();
    SceneObject* respawnEffect = SceneObject::createTemplate("RespawnEffect");

    // Sound sources.
    auto* voice = SceneObject::create("SpeakerVoice")->addComponent<LevelAudio>();
    auto* ambient = SceneObject::create("AmbientAudio")->addComponent<LevelAudio>();
    auto* horn = SceneObject::create("HornAudio")->addComponent<LevelAudio>();
    SceneObject* beepObj = SceneObject::create("BeepControl");
    beepObj->addComponent<LevelAudio>();
    auto* beep = beepObj->addComponent<BeepSound>();
    beep->CountDownBeep = {"beep", 0.15f};
    beep->TimeOverBeep = {"beep", 0.15f};

    // The level controller.
    SceneObject* manager = SceneObject::create("Manager");
    auto* level = manager->addComponent<DaveDevudiLevelControl>();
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

    // Coins last: they know the controller and the car.
    for (size_t i = 0; i < layout.coins.size(); ++i) {
        SceneObject* coin = meshObject("Coin" + std::to_string(i), MeshShapes::cylinder(0.7f, 0.15f, 16), coinMat);
        coin->transform().setPositionAndRotation(at(layout.coins[i], 1.2f), glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0)));
        coin->setTag("Coin");
        auto* pick = coin->addComponent<CoinStandIn>();
        pick->level = level;
        pick->car = car;
    }
}

std::vector<SceneEntry> raceLevelScenes() {
    std::vector<SceneEntry> out;
    for (int level = 1; level <= 20; ++level)
        out.push_back({level + 2, "Level" + std::to_string(level), [level] { buildRaceLevel(level); }});
    return out;
}

}  // namespace cc::content
