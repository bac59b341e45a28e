/*
 * Builds what a race car meets on a level and fits the car out to meet it. placePickups is the
 * main way in: it first adds the car's body, magnet, boost, coin and stunt parts, then makes
 * triggers of the checkpoint gates, and last reads the level's text layout. That text becomes
 * PickupPlace records, and makePickup turns each record into a prefab by its kind. Most prefabs
 * are a tagged trigger box with a simple mesh, so the tag is what tells one volume from another.
 * The order matters in places, because some parts look for others already on the car.
 */
#include "content/PickupPrefabs.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "content/ExhaustFlame.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelAudio.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "game/pickups/CoinMagnet.h"
#include "game/pickups/DaveDevudiCoinManager.h"
#include "game/pickups/DaveDevudiTextFeedBack.h"
#include "game/pickups/DaveDevudiTextTranslate.h"
#include "game/pickups/FollowTarget.h"
#include "game/pickups/PickupVolumes.h"
#include "game/pickups/WayPointManager.h"
#include "game/stunts/BackFlipCounter.h"
#include "game/stunts/CarBoostSys.h"
#include "game/stunts/RaziVoduStuntManager.h"
#include "game/stunts/StuntBoostContol.h"
#include "game/stunts/StuntCollisionHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cc::content {

using namespace cc::game;

namespace {

// Effects and flying texts made from templates go away on their own after a while.
class RemoveAfter : public Component {
public:
    // Read once, in onStart, so a change made after that no longer moves the moment of removal.
    float seconds = 1.5f;
    void onStart() override { destroy(&sceneObject(), seconds); }
};

// Pickups turn slowly so they catch the eye.
class Turntable : public Component {
public:
    float degreesPerSecond = 90.0f;
    void onUpdate() override {
        // The turn is about the world's vertical, not the object's own. A coin's disc is tipped 90
        // degrees about X, so a turn about its own Y would only roll it around its axis and look
        // still. Multiplying by the frame time keeps the speed the same at any frame rate.
        transform().rotate(Vector3(0, 1, 0), degreesPerSecond * Time::deltaTime(), Space::World);
    }
};

Quaternion heading(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0)); }

// Makes a new material on each call, so recolouring one pickup leaves the others alone. Parts that
// should share a colour must share the pointer, as the arrow's shaft and barbs do.
std::shared_ptr<Material> tint(const Color& c, const char* shader = "Diffuse") {
    auto m = std::make_shared<Material>(shader);
    m->setColor(c);
    return m;
}

// Takes channels from 0 to 255 and divides by a float, so nothing is lost to integer division. An
// alpha of 90 gives about 0.35.
Color rgb(int r, int g, int b, int a = 255) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

// Adds both parts without looking for existing ones, so it is meant to be called once per object.
void look(SceneObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
    o.addComponent<MeshFilter>()->setMesh(std::move(mesh));
    o.addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
}

// A trigger volume with a look: the box is the volume, the mesh sits in it.
SceneObject* volume(const std::string& name, const std::string& tag, const Vector3& at, const Quaternion& rot,
                    const Vector3& size, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
    SceneObject* o = SceneObject::create(name);
    o->setTag(tag);
    o->transform().setPositionAndRotation(at, rot);
    addTriggerBox(*o, size);
    // Without a mesh the volume is an unseen trigger and the material is ignored. The catapult
    // uses this, and so does spinningVolume, which hangs its look on a child instead.
    if (mesh) look(*o, std::move(mesh), std::move(mat));
    return o;
}

// A pickup that turns on the spot: only its look (a child) turns; the trigger box stands still,
// so the physics does not re-file a moving volume every step.
SceneObject* spinningVolume(const std::string& name, const std::string& tag, const Vector3& at, const Quaternion& lookRot,
                            const Vector3& size, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                            float degreesPerSecond = 90.0f) {
    // The box gets the identity rotation (w comes first), so its size runs along the world axes.
    // lookRot goes to the child alone and never tilts the trigger.
    SceneObject* o = volume(name, tag, at, Quaternion(1, 0, 0, 0), size, nullptr, nullptr);
    SceneObject* shape = SceneObject::create("Look");
    shape->transform().setParent(&o->transform(), false);
    shape->transform().setLocalRotation(lookRot);
    look(*shape, std::move(mesh), std::move(mat));
    shape->addComponent<Turntable>()->degreesPerSecond = degreesPerSecond;
    return o;
}

// The template carries its own lifetime in seconds. The caller adds what is seen, either a
// particle system or a mesh.
SceneObject* effectTemplate(const std::string& name, float life) {
    SceneObject* t = SceneObject::createTemplate(name);
    t->addComponent<RemoveAfter>()->seconds = life;
    return t;
}

// The flying text: a canvas element with the level's text and its toolkit view.
SceneObject* flyingTextTemplate() {
    SceneObject* t = SceneObject::createTemplate("CarCanvas");
    auto* rect = t->addComponent<ui::RectTransform>();
    rect->sizeDelta = Vector2(320, 50);
    auto* text = t->addComponent<LevelText>();
    auto* view = t->addComponent<ui::Text>();
    view->fontSize = 30;
    view->color = rgb(255, 240, 90);
    view->alignment = ui::TextAnchor::MiddleCenter;
    // The text must not catch presses meant for the controls beneath it.
    view->raycastTarget = false;
    auto* move = t->addComponent<DaveDevudiTextTranslate>();
    auto* fb = t->addComponent<DaveDevudiTextFeedBack>();
    // The feedback part works through the text and the mover on the same template, so both have to
    // be added before they are handed over here.
    fb->text = text;
    fb->MoveScript = move;
    fb->lifeTime = 1.0f;
    return t;
}

// Objects of a kind are numbered per engine, so names read "Clock1", "Clock2"...
struct PickupNames {
    std::vector<std::pair<std::string, int>> counts;
};

// Hands out the next number for a kind and remembers it. The first "Clock" finds no entry, stores
// 1 and returns 1; the second finds it and ++n returns 2. Nothing here sets a count back, so more
// pickups made on the same slots carry the numbering on.
int counter(const std::string& kind) {
    auto& counts = Slots::current().get<PickupNames>().counts;
    for (auto& [k, n] : counts)
        if (k == kind) return ++n;
    counts.emplace_back(kind, 1);
    return 1;
}

std::string nameFor(const std::string& kind) { return kind + std::to_string(counter(kind)); }

// A gate's volume is the box of its mesh (a gate without a mesh gets a road-wide one).
void gateVolume(SceneObject& gate) {
    // Used when the gate has no mesh: ten wide, four high, centred on the gate's origin. Its depth
    // of 1 is raised to 2 below, just as a mesh 0.3 deep would be, while one 3 deep stays as it
    // is.
    Vector3 size(10, 4, 1), center(0.0f);
    if (auto* f = gate.getComponent<MeshFilter>(); f && f->mesh()) {
        size = f->mesh()->bounds().size();
        center = f->mesh()->bounds().center;
    }
    // Thin gates are thickened so a fast car cannot step over them between two physics steps.
    size.z = std::max(size.z, 2.0f);
    ensureTriggerBox(gate, size, center);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout files

PickupLayout parsePickupLayout(const std::string& text, const std::string& file) {
    // Reads one statement per line, a kind followed by its numbers. "boostpad 12 -40 90" gives x
    // 12, z -40 and heading 90. A faulty line is logged, counted and left out, and the lines after
    // it are still read, so one typing error does not cost the level its other pickups.
    PickupLayout out;
    out.file = file;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Holds lineNo by reference, so the warning names the line being read at that moment. It only
    // reports; the caller must still continue to the next line.
    auto bad = [&](const std::string& why) {
        ++out.skippedLines;
        Log::warning(file + ": line " + std::to_string(lineNo) + ": " + why + "; skipped");
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Comments are cut before the line is split into words. A blank or comment-only line then
        // has no first word and is passed over without counting as skipped.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        std::vector<float> nums;
        std::string w;
        bool numeric = true;
        while (words >> w) {
            char* end = nullptr;
            // A word counts as a number only if strtof uses all of it. "abc" leaves end at the
            // start, "3m" leaves it at the m, and "nan", "inf" or an overflowing "1e99" fail the
            // finite test. The value is stored even so, but the cleared flag rejects the whole
            // line below.
            const float v = std::strtof(w.c_str(), &end);
            if (end == w.c_str() || *end != '\0' || !std::isfinite(v)) numeric = false;
            nums.push_back(v);
        }
        // Zero doubles as the mark for an unknown kind. The count also decides what the numbers
        // mean: two are x and z, a third is a heading, and four are x, z and the two sizes. A new
        // kind has to be added both here and in makePickup, or it is skipped.
        size_t want = 0;
        if (kind == "clock" || kind == "helmet" || kind == "magnet" || kind == "beachball" || kind == "silverwheel" ||
            kind == "snowman")
            want = 2;
        else if (kind == "boostpad" || kind == "speedpad" || kind == "boostzone" || kind == "catapult")
            want = 3;
        else if (kind == "water")
            want = 4;
        if (want == 0) {
            bad("unknown statement '" + kind + "'");
            continue;
        }
        if (!numeric || nums.size() != want) {
            bad("'" + kind + "' takes " + std::to_string(want) + " numbers");
            continue;
        }
        PickupPlace p;
        p.kind = kind;
        p.x = nums[0];
        p.z = nums[1];
        if (want == 3) p.heading = nums[2];
        if (want == 4) {
            // The sizes go straight into the box and the mesh, so a zero or negative one is
            // refused before the record is stored.
            if (nums[2] <= 0.0f || nums[3] <= 0.0f) {
                bad("a water volume needs a positive size");
                continue;
            }
            p.sizeX = nums[2];
            p.sizeZ = nums[3];
        }
        out.items.push_back(p);
    }
    return out;
}

// Picks the folder in this order: a non-empty CC_LEVEL_DIR from the environment, then the build's
// own CC_LEVEL_DIR, then the levels folder beside this source. The else inside the #ifdef belongs
// to the if above it, so no statement may come between them.
std::string pickupLayoutPath(int level) {
    const std::string here = __FILE__;
    std::string dir = here.substr(0, here.find_last_of('/')) + "/levels";
    if (const char* env = std::getenv("CC_LEVEL_DIR"); env && *env) dir = env;
#ifdef CC_LEVEL_DIR
    else dir = CC_LEVEL_DIR;
#endif
    char name[32];
    // Pads the level to two digits: 3 gives level03.txt and 12 gives level12.txt. Even the longest
    // int needs only 30 characters with the closing zero, so the buffer holds every level.
    std::snprintf(name, sizeof name, "/pickups/level%02d.txt", level);
    return dir + name;
}

// ---------------------------------------------------------------------------------------------
// Prefabs

SceneObject* makeCoin(const std::string& name, const Vector3& at) {
    // The disc stands on its edge; the box holds it in every turn.
    return spinningVolume(name, "Coin", at + Vector3(0, 1.2f, 0), glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0)),
                          Vector3(1.6f), MeshShapes::cylinder(0.7f, 0.15f, 16), tint(rgb(255, 210, 40)), 120.0f);
}

// Centred 1.2 above the ground with a box 2.4 high, the trigger reaches from the ground to 2.4.
// The disc is only 1.6 across, so a near miss still collects it.
SceneObject* makeClock(const Vector3& at) {
    return spinningVolume(nameFor("Clock"), "Clock", at + Vector3(0, 1.2f, 0), Quaternion(1, 0, 0, 0), Vector3(2.4f),
                          MeshShapes::cylinder(0.8f, 0.25f, 20), tint(rgb(90, 200, 255)));
}

// The box runs from 0.3 below the ground to 0.9 above it, while only a thin plate is drawn. The
// tag "Boost" differs from the boost zone's "boost" by its capital alone, so keep the spelling
// exact.
SceneObject* makeBoostPad(const Vector3& at, float h) {
    return volume(nameFor("BoostPad"), "Boost", at + Vector3(0, 0.3f, 0), heading(h), Vector3(4, 1.2f, 4),
                  MeshShapes::cube(Vector3(4, 0.08f, 4)), tint(rgb(255, 120, 30)));
}

SceneObject* makeSpeedPad(const Vector3& at, float h) {
    return volume(nameFor("SpeedPad"), "Speed", at + Vector3(0, 0.3f, 0), heading(h), Vector3(4, 1.2f, 3),
                  MeshShapes::cube(Vector3(4, 0.08f, 3)), tint(rgb(60, 230, 120)));
}

SceneObject* makeHelmet(const Vector3& at) {
    return spinningVolume(nameFor("Helmet"), "Helmet", at + Vector3(0, 1.2f, 0), Quaternion(1, 0, 0, 0), Vector3(2.2f),
                          MeshShapes::sphere(0.6f, 16, 10), tint(rgb(240, 60, 60)));
}

// The tag is lower case here, unlike "Clock" and "Helmet". Whatever compares tags has to use the
// same spelling.
SceneObject* makeMagnet(const Vector3& at) {
    return spinningVolume(nameFor("Magnet"), "magnet", at + Vector3(0, 1.2f, 0), Quaternion(1, 0, 0, 0), Vector3(2.2f),
                          MeshShapes::cube(Vector3(1.2f, 1.0f, 0.4f)), tint(rgb(200, 40, 200)));
}

// Not a trigger like the others but a ball with a body. The radius given to addBallBody matches
// the mesh, so change both together. The position is passed there too instead of being set here.
SceneObject* makeBeachBall(const Vector3& at) {
    SceneObject* o = SceneObject::create(nameFor("BeachBall"));
    o->setTag("beachball");
    look(*o, MeshShapes::sphere(0.7f, 16, 10), tint(rgb(255, 220, 60)));
    // On a ground with a collider the ball rolls about; without one it hovers where it was put.
    addBallBody(*o, 0.7f, at);
    return o;
}

// The quarter turn about Z lays the cylinder's axis along X, so the wheel stands on its rim. The
// box turns with it, but being a cube it covers the same space.
SceneObject* makeSilverWheel(const Vector3& at) {
    SceneObject* o = volume(nameFor("SilverWheel"), "silverwheel", at + Vector3(0, 1.0f, 0),
                            glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1)), Vector3(2.0f),
                            MeshShapes::cylinder(0.7f, 0.3f, 20), tint(rgb(210, 215, 225)));
    return o;
}

// The box covers heights from -0.1 to 2.1. The body ends at 1.7 and the head, centred at 1.9,
// begins at 1.45, so the two overlap with no gap. As a child, the head moves and goes with the
// body.
SceneObject* makeSnowman(const Vector3& at) {
    SceneObject* o = volume(nameFor("Snowman"), "snowman", at + Vector3(0, 1.0f, 0), Quaternion(1, 0, 0, 0),
                            Vector3(1.6f, 2.2f, 1.6f), MeshShapes::sphere(0.7f, 14, 10), tint(rgb(250, 250, 255)));
    SceneObject* head = SceneObject::create("Head", o);
    head->transform().setLocalPosition(Vector3(0, 0.9f, 0));
    look(*head, MeshShapes::sphere(0.45f, 12, 8), tint(rgb(250, 250, 255)));
    return o;
}

// The pane drawn is 0.2 thick, but the trigger is 2 deep, which gives a fast car more than one
// thin slice to be noticed in.
SceneObject* makeBoostVolume(const Vector3& at, float h) {
    return volume(nameFor("BoostZone"), "boost", at + Vector3(0, 1.5f, 0), heading(h), Vector3(6, 3, 2),
                  MeshShapes::cube(Vector3(6, 3, 0.2f)), tint(rgb(255, 160, 40, 90), "Unlit/Transparent"));
}

// The sizes are full widths along the world's X and Z, as a pond takes no heading. The surface is
// drawn at about 0.2 while the trigger reaches from -0.3 to 0.7.
SceneObject* makeWaterVolume(const Vector3& at, float sizeX, float sizeZ) {
    return volume(nameFor("Pond"), "water", at + Vector3(0, 0.2f, 0), Quaternion(1, 0, 0, 0), Vector3(sizeX, 1.0f, sizeZ),
                  MeshShapes::cube(Vector3(sizeX, 0.1f, sizeZ)), tint(rgb(70, 160, 220)));
}

SceneObject* makeCatapultVolume(const Vector3& at, float h) {
    return volume(nameFor("CatapultVolume"), "catapult", at + Vector3(0, 1.0f, 0), heading(h), Vector3(4, 2, 4), nullptr,
                  nullptr);
}

// A layout gives no height, so groundY lifts the pickup and each maker adds its own offset. An
// unknown kind returns null, which placePickups counts as skipped.
SceneObject* makePickup(const PickupPlace& p, float groundY) {
    const Vector3 at(p.x, groundY, p.z);
    if (p.kind == "clock") return makeClock(at);
    if (p.kind == "boostpad") return makeBoostPad(at, p.heading);
    if (p.kind == "speedpad") return makeSpeedPad(at, p.heading);
    if (p.kind == "helmet") return makeHelmet(at);
    if (p.kind == "magnet") return makeMagnet(at);
    if (p.kind == "beachball") return makeBeachBall(at);
    if (p.kind == "silverwheel") return makeSilverWheel(at);
    if (p.kind == "snowman") return makeSnowman(at);
    if (p.kind == "boostzone") return makeBoostVolume(at, p.heading);
    if (p.kind == "water") return makeWaterVolume(at, p.sizeX, p.sizeZ);
    if (p.kind == "catapult") return makeCatapultVolume(at, p.heading);
    Log::warning("pickups: unknown kind '" + p.kind + "'");
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Car parts

SceneObject* makeDirectionArrow(SceneObject& car) {
    SceneObject* arrow = SceneObject::create("Arrow", &car);
    arrow->transform().setLocalPosition(Vector3(0.0f, -0.25f, -1.8f));
    arrow->addComponent<FollowTarget>();
    // The arrow floats above the roof and points along the arrow's forward: a shaft and, at its
    // front, a head of two slanted bars.
    SceneObject* shape = SceneObject::create("ArrowShape", arrow);
    shape->transform().setLocalPosition(Vector3(0, 2.4f, 0));
    auto yellow = tint(rgb(255, 230, 40));
    look(*shape, MeshShapes::cube(Vector3(0.3f, 0.15f, 1.2f)), yellow);
    for (float side : {-1.0f, 1.0f}) {
        SceneObject* barb = SceneObject::create("ArrowHead", shape);
        // Each barb turns inward by 40 degrees. The right one has its centre at x 0.28 and is 0.9
        // long, so its front end lands near x 0 and z 0.8, where it meets the left one; its rear
        // end spreads out to about x 0.57.
        barb->transform().setLocalPosition(Vector3(side * 0.28f, 0, 0.45f));
        barb->transform().setLocalRotation(glm::angleAxis(glm::radians(side * -40.0f), Vector3(0, 1, 0)));
        look(*barb, MeshShapes::cube(Vector3(0.22f, 0.15f, 0.9f)), yellow);
    }
    return arrow;
}

SceneObject* makeStuntBanner(SceneObject& canvas) {
    SceneObject* banner = ui::createElement("StuntUI", &canvas, Vector2(0, 140), Vector2(520, 130));
    // placePickups finds this child by the name "Feedback" and uses the result unchecked, so the
    // two names must change together.
    SceneObject* textObj = ui::createElement("Feedback", banner, Vector2(0, 0), Vector2(520, 130));
    textObj->addComponent<LevelText>();
    auto* view = textObj->addComponent<ui::Text>();
    view->fontSize = 44;
    view->color = rgb(255, 250, 120);
    view->alignment = ui::TextAnchor::MiddleCenter;
    view->raycastTarget = false;
    // The banner starts hidden; it is handed to the stunt manager as StuntUI.
    banner->setActive(false);
    return banner;
}

SceneObject* makeBoostBar(SceneObject& car, SceneObject& canvas, bool padsToo) {
    // A car has one bar: asked again, it keeps the one it has and only the pads' part changes.
    if (auto* existing = car.getComponent<CarBoostSys>()) {
        // With padsToo set, useBoostSys is false; without it, true. The flag is set only if the
        // boost part is already on the car, and the canvas passed in is ignored when a bar exists.
        if (auto* boost = car.getComponent<StuntBoostContol>()) boost->useBoostSys = !padsToo;
        return existing->barHolder.get();
    }
    auto* sys = car.addComponent<CarBoostSys>();
    SceneObject* holder = ui::createElement("BoostBarHolder", &canvas, Vector2(0, -300), Vector2(360, 40));
    SceneObject* barObj = ui::createElement("BoostBar", holder, Vector2(0, 0), Vector2(360, 40));
    barObj->addComponent<LevelImage>()->sprite = "bar";
    // Toolkit views the level screen mirrors from the bar and the speed text.
    auto* barView = barObj->addComponent<ui::Image>();
    barView->type = ui::ImageType::Filled;
    barView->fillMethod = ui::FillMethod::Horizontal;
    barView->raycastTarget = false;
    SceneObject* speedObj = ui::createElement("BoostSpeed", holder, Vector2(0, 40), Vector2(200, 40));
    speedObj->addComponent<LevelText>();
    auto* speedView = speedObj->addComponent<ui::Text>();
    speedView->fontSize = 28;
    speedView->alignment = ui::TextAnchor::MiddleCenter;
    speedView->raycastTarget = false;
    sys->boostBar = barObj;
    sys->barHolder = holder;
    sys->speed = speedObj;
    // While the bar burns: long flames on the pipes (behind a car without them, two of their own).
    const FlameLook burning{1.4f, 1.6f, true};
    std::vector<SceneObject*> flames = flamesAtExhausts(car, "Flame", burning);
    if (flames.empty())
        for (float side : {-0.5f, 0.5f}) flames.push_back(makeExhaustFlame("Flame", car, Vector3(side, 0.3f, -1.8f), burning));
    // Whether they came from the car's pipes or were made as a pair, all the flames are handed to
    // the bar system, so it need not know which car it is on.
    for (SceneObject* flame : flames) sys->flames.emplace_back(flame);
    // The roar while the bar burns.
    SceneObject* roar = SceneObject::create("BoostAudio", &car);
    auto* audio = roar->addComponent<LevelAudio>();
    audio->clip = {"boost", 1.0f};
    audio->loop = true;
    audio->volume = 0.5f;
    sys->audioObj = audio;
    sys->flameColor = rgb(255, 150, 40);
    if (auto* boost = car.getComponent<StuntBoostContol>()) boost->useBoostSys = !padsToo;
    return holder;
}

// ---------------------------------------------------------------------------------------------
// Placing a level's pickups

PlacedPickups placePickups(int level, SceneObject& car, SceneObject& manager, SceneObject& canvas) {
    PlacedPickups out;
    // The coin manager serves as the mark of an equipped car, since it is added further down on
    // every full run. This early return leaves the counts as they were created.
    if (car.getComponent<DaveDevudiCoinManager>()) {
        // Twice would collect everything twice.
        Log::warning("pickups: the car '" + car.name() + "' is equipped already; level " + std::to_string(level) +
                     " keeps the pickups it has");
        return out;
    }
    // May be null. The uses below allow for that: the flying target then stays empty and the
    // speaker voice is not set.
    auto* control = manager.getComponent<DaveDevudiLevelControl>();

    // The car meets the volumes through a body and a solid box.
    ensureCarBody(car, Vector3(1.8f, 1.0f, 3.6f));

    auto* magnet = car.addComponent<CoinMagnet>();
    magnet->carcenter = &car;
    magnet->ActiveTime = 8.0f;
    magnet->attractionradius = 5.0f;
    // Has to be on the car before makeBoostBar runs, because that function looks for it to set
    // useBoostSys.
    auto* boost = car.addComponent<StuntBoostContol>();
    boost->BoostActiveTime = 3.0f;
    // The flames a catalogue car has on its pipes for driving; another car gets one behind it.
    Transform* driving = car.transform().find(kDrivingFlames);
    SceneObject* boostEffect = driving ? &driving->sceneObject()
                                       : makeExhaustFlame(kDrivingFlames, car, Vector3(0, 0.4f, -1.9f), {0.9f, 2.5f, true});
    // Switched off at the start, whether the flame was found on the car or just made.
    boostEffect->setActive(false);
    boost->BoostEffect = boostEffect;
    // Every race car has the boost bar and its button; the pads on the road still boost too.
    makeBoostBar(car, canvas, true);

    SceneObject* coinEffect = effectTemplate("CoinPickUpEffect", 1.0f);
    coinEffect->addComponent<ParticleSystem>();
    // One splash template serves both the coin manager and the collision handler, so a change to
    // it shows in both.
    SceneObject* splash = effectTemplate("WaterSplash", 2.0f);
    splash->addComponent<ParticleSystem>();
    makeDirectionArrow(car);
    auto* coins = car.addComponent<DaveDevudiCoinManager>();
    coins->CarCanvas = flyingTextTemplate();
    coins->CoinPickUpEffect = coinEffect;
    coins->WaterSplash = splash;
    coins->CoinCollectSound = {"coinpick", 0.3f};
    coins->ClockCollectSound = {"clockpick", 0.4f};
    coins->BoostCollectSound = {"boostpick", 0.4f};
    coins->HelmetCollectSound = {"helmetpick", 0.4f};

    car.addComponent<BackFlipCounter>();
    auto* hits = car.addComponent<StuntCollisionHandler>();
    hits->CollectEffect = effectTemplate("SilverWheelEffect", 1.0f);
    look(*hits->CollectEffect, MeshShapes::cylinder(0.5f, 0.2f, 16), tint(rgb(210, 215, 225)));
    hits->LerpTarget = control ? control->CoinTarget : Ref<SceneObject>();
    hits->WaterSplash = splash;
    hits->SnowDestuctEffect = effectTemplate("SnowDestuctEffect", 1.5f);
    hits->SnowDestuctEffect->addComponent<ParticleSystem>();

    // Checkpoints in driving order, each a trigger; the track end too.
    if (SceneObject* root = SceneObject::find("CheckpointManager")) {
        auto* way = root->getComponent<WayPointManager>();
        if (!way) way = root->addComponent<WayPointManager>();
        // A list that is already filled is kept. Otherwise the children tagged "checkpoint" are
        // taken in child order, so their order under the root has to be the driving order.
        // Children with other tags are left out.
        if (way->CheckPoints.empty())
            for (int i = 0; i < root->transform().childCount(); ++i) {
                SceneObject& c = root->transform().getChild(i)->sceneObject();
                if (c.compareTag("checkpoint")) way->CheckPoints.emplace_back(&c);
            }
        for (auto& c : way->CheckPoints)
            if (c) gateVolume(*c);
    }
    if (SceneObject* end = SceneObject::find("trackend")) gateVolume(*end);

    // The stunt manager and its banner.
    SceneObject* stuntObj = SceneObject::create("StuntManager");
    auto* stunts = stuntObj->addComponent<RaziVoduStuntManager>();
    stunts->carcontrol = car.getComponent<RaceCar>();
    stunts->levelmanager = control;
    SceneObject* banner = makeStuntBanner(canvas);
    stunts->StuntUI = banner;
    stunts->Feedback = banner->transform().find("Feedback")->sceneObject().getComponent<LevelText>();
    if (control) stunts->SpeakerVoice = control->SpeakerVoice;
    // Names the four clips stunt0 to stunt3, each at volume 0.8.
    for (int i = 0; i < 4; ++i) stunts->SpeakerVoices.push_back({"stunt" + std::to_string(i), 0.8f});
    stunts->AngryClip = {"angry", 0.8f};

    // The level's own pickups.
    const std::string path = pickupLayoutPath(level);
    std::ifstream in(path);
    // A missing layout costs only the placed pickups. The car's parts, the gates and the stunt
    // manager are in place by now and stay.
    if (!in) {
        Log::warning("pickups: no layout " + path + "; the level has no pickups");
        return out;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    PickupLayout layout = parsePickupLayout(ss.str(), path);
    // Starts from the lines the parser dropped; the loop then adds any record that makes no
    // object. Ten statements with one malformed give nine placed and one skipped.
    out.skipped = layout.skippedLines;
    for (const PickupPlace& p : layout.items) {
        if (makePickup(p)) ++out.placed;
        else ++out.skipped;
    }
    return out;
}

// Adds up the points of every stunt manager and flip counter found, so it gives 0 in a scene
// without them.
int airPoints() {
    int points = 0;
    for (auto* m : SceneObject::findObjectsOfType<RaziVoduStuntManager>(true)) points += m->pointsGiven;
    for (auto* f : SceneObject::findObjectsOfType<BackFlipCounter>(true)) points += f->pointsGiven;
    return points;
}

// Already contains airPoints and adds the collision handlers' points, so summing the two functions
// would count the air points twice.
int stuntPoints() {
    int points = airPoints();
    for (auto* h : SceneObject::findObjectsOfType<StuntCollisionHandler>(true)) points += h->pointsGiven;
    return points;
}

}  // namespace cc::content
