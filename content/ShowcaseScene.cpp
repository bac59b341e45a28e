/*
 * Builds a demo island in one call and leaves it running through small components.
 * buildShowcaseScene sets the fog, the camera and the sun, then places ground, water, track,
 * palms, cars, coins, particles and crates, taking simple shapes where a mesh asset is missing.
 * The orbit, driver and spin components then move the camera, cars and coins from the clock and an
 * angle or phase. The overlay component holds a pointer to the sun, cycles its shadow mode on a
 * tap or the Tab key and redraws itself each frame.
 */
#include "content/ShowcaseScene.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"

namespace cc::content {

namespace {

// Returns the loaded mesh or, when the load gives null, the fallback. The caller builds the
// fallback before the call, so that work is done even when the asset exists.
std::shared_ptr<Mesh> meshOr(const std::string& name, std::shared_ptr<Mesh> fallback) {
    auto m = Assets::load<Mesh>(name);
    return m ? m : fallback;
}

std::shared_ptr<Texture2D> tex(const std::string& name) { return Assets::load<Texture2D>(name); }

// The position is local to the parent, if there is one. Materials are held by shared pointer, so
// one passed to several models is a single object and a change to it shows on all of them.
SceneObject* addModel(const std::string& name, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> mats,
                      const Vector3& pos, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::create(name, parent);
    o->transform().setLocalPosition(pos);
    o->addComponent<MeshFilter>()->setMesh(std::move(mesh));
    o->addComponent<MeshRenderer>()->setSharedMaterials(std::move(mats));
    return o;
}

Color rgb(int r, int g, int b, int a = 255) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

// The camera circles the island and looks at its centre; arrow keys steer, Space holds it.
class ShowcaseOrbit : public Component {
public:
    float radius = 46.0f;
    float height = 18.0f;
    float degreesPerSecond = 8.0f;
    float angle = 200.0f;
    bool holding = false;
    void onUpdate() override {
        // Space stops just the automatic turn of 8 degrees a second, a lap in 45 s; the arrow keys
        // go on working while holding is set.
        if (Input::getKeyDown(KeyCode::Space)) holding = !holding;
        if (!holding) angle += degreesPerSecond * Time::deltaTime();
        angle += Input::getAxis("Horizontal") * 60.0f * Time::deltaTime();
        height = Mathf::Clamp(height + Input::getAxis("Vertical") * 15.0f * Time::deltaTime(), 4.0f, 60.0f);
        float a = angle * Mathf::Deg2Rad;
        transform().setPosition(Vector3(std::cos(a) * radius, height, std::sin(a) * radius));
        transform().lookAt(Vector3(0, 1.5f, 0));
    }
};

// Cars drive round the ring track.
class ShowcaseDriver : public Component {
public:
    float radius = 28.0f;
    float degreesPerSecond = 30.0f;
    float angle = 0.0f;
    void onUpdate() override {
        // Place and heading both come from this one angle: at 0 degrees the car is at (radius,
        // 0.05, 0) facing +z, and a negative degreesPerSecond makes it face -z. The defaults give
        // a lap in 12 s.
        angle += degreesPerSecond * Time::deltaTime();
        float a = angle * Mathf::Deg2Rad;
        transform().setPosition(Vector3(std::cos(a) * radius, 0.05f, std::sin(a) * radius));
        // Tangent of the circle, in the driving direction.
        transform().setRotation(Quat::LookRotation(Vector3(-std::sin(a), 0, std::cos(a)) * Mathf::Sign(degreesPerSecond)));
    }
};

// Turns its object about the world's vertical axis and bobs it between 1.15 and 1.65 in local
// height. The height is set outright from the clock, so the y given at creation is replaced, while
// x and z are kept. Different phase values, in radians, put objects out of step.
class ShowcaseSpin : public Component {
public:
    float degreesPerSecond = 120.0f;
    float phase = 0.0f;
    void onUpdate() override {
        transform().rotate(Vector3(0, degreesPerSecond * Time::deltaTime(), 0), Space::World);
        Vector3 p = transform().localPosition();
        p.y = 1.4f + 0.25f * std::sin(Time::time() * 3.0f + phase);
        transform().setLocalPosition(p);
    }
};

// The 2D overlay: a coin counter with bars, a clock, star rating and a shadow button that
// cycles the sun's shadows (none, hard, soft). Drawn straight into the 2D list.
class ShowcaseHud : public Component {
public:
    // Not owned: the light has to outlive this component. While it is null, taps are ignored and
    // the button is drawn grey.
    Light* sun = nullptr;
    std::shared_ptr<Texture2D> coin = tex("ui/coin"), clock = tex("ui/clock"), star = tex("ui/star"),
                               starEmpty = tex("ui/star_empty"), panel = tex("ui/panel"), button = tex("ui/button"),
                               bar = tex("ui/bar"), wheel = tex("ui/wheel"), smiling = tex("smiling");
    // Both the tap test and the drawing take the rectangle from here, so they can't drift apart.
    // On a 1280 by 720 screen it is 200 by 70 at (1060, 630), measured from the top left.
    Rect shadowButton() const {
        float s = scale();
        return Rect(static_cast<float>(Screen::width()) - 220 * s, static_cast<float>(Screen::height()) - 90 * s, 200 * s, 70 * s);
    }
    // The layout is written for a height of 720, so 1080 gives 1.5. Width plays no part, which is
    // why right-hand items are placed back from the screen's width.
    float scale() const { return static_cast<float>(Screen::height()) / 720.0f; }
    void onUpdate() override {
        if (!sun) return;
        // Input is bottom-left; the overlay is top-left.
        auto tapped = [&](Vector2 p) {
            Vector2 q(p.x, static_cast<float>(Screen::height()) - p.y);
            return shadowButton().contains(q);
        };
        // The touch loop leaves out finger 0, so its tap counts through the mouse test alone.
        // Several taps in one frame still set one flag and move the mode one step.
        bool hit = Input::getMouseButtonDown(0) && tapped(Input::mousePosition());
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began && t.fingerId != 0 && tapped(t.position)) hit = true;
        if (hit || Input::getKeyDown(KeyCode::Tab)) {
            // The scene starts with soft shadows, so the first press goes to none, the next to
            // hard and the third back to soft.
            sun->shadows = sun->shadows == LightShadows::None ? LightShadows::Hard
                           : sun->shadows == LightShadows::Hard ? LightShadows::Soft
                                                                : LightShadows::None;
            Log::info("Showcase: sun shadows " + std::string(sun->shadows == LightShadows::None ? "none"
                                                             : sun->shadows == LightShadows::Hard ? "hard"
                                                                                                  : "soft"));
        }
    }
    void onLateUpdate() override {
        // Drawing waits for the late update, after the taps have been handled, so the button's
        // tint already shows the new mode. Panels are added first so that their contents lie on
        // top.
        DrawList2D& dl = DrawList2D::current();
        const float s = scale(), W = static_cast<float>(Screen::width());
        dl.addRect(Rect(16 * s, 16 * s, 300 * s, 84 * s), Color(1, 1, 1, 0.85f), panel);
        dl.addRect(Rect(28 * s, 26 * s, 64 * s, 64 * s), Color::white(), coin);
        // A coin bar filled to the level's progress.
        float fill = 0.5f + 0.5f * std::sin(Time::time() * 0.5f);
        dl.addRect(Rect(104 * s, 46 * s, 196 * s, 24 * s), Color(0, 0, 0, 0.35f), bar);
        // The gold part is cut in width and in texture by the same fraction, so the picture isn't
        // squeezed: at a fill of 0.25 it is 49 units wide, before scaling, and shows a quarter of
        // the bar. The fill itself swings on a sine of the time.
        dl.addRect(Rect(104 * s, 46 * s, 196 * s * fill, 24 * s), rgb(255, 200, 30), bar, Rect(0, 0, fill, 1));
        dl.addRect(Rect(W / 2 - 110 * s, 16 * s, 220 * s, 76 * s), Color(1, 1, 1, 0.85f), panel);
        dl.addRect(Rect(W / 2 - 96 * s, 24 * s, 60 * s, 60 * s), Color::white(), clock);
        for (int i = 0; i < 3; ++i)
            dl.addRect(Rect(W / 2 - 30 * s + static_cast<float>(i) * 42 * s, 32 * s, 40 * s, 40 * s), Color::white(),
                       i < 2 ? star : starEmpty);
        dl.addRect(Rect(W - 116 * s, 16 * s, 100 * s, 100 * s), Color::white(), smiling);
        const Rect b = shadowButton();
        Color tint = !sun || sun->shadows == LightShadows::None ? rgb(200, 200, 200)
                     : sun->shadows == LightShadows::Hard       ? Color::white()
                                                                : rgb(140, 255, 160);
        dl.addRect(b, tint, button);
        dl.addRect(Rect(b.x + 10 * s, b.y + 10 * s, 50 * s, 50 * s), Color(1, 1, 1, 0.9f), wheel);
        dl.addRect(Rect(16 * s, static_cast<float>(Screen::height()) - 150 * s, 134 * s, 134 * s), Color(1, 1, 1, 0.6f), wheel);
    }
};

}  // namespace

void buildShowcaseScene() {
    RenderSettings::setAmbientLight(rgb(110, 120, 140));
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::Linear);
    RenderSettings::setFogColor(rgb(175, 215, 240));
    RenderSettings::setFogStartDistance(40.0f);
    // Fog is full at 150 units, while the sea's edge is at least 254 from the orbiting camera, so
    // the edge lies beyond the point of full fog.
    RenderSettings::setFogEndDistance(150.0f);

    SceneObject* camObj = SceneObject::create("Main Camera");
    camObj->setTag("MainCamera");
    Camera* cam = camObj->addComponent<Camera>();
    cam->fieldOfView = 55.0f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 400.0f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = rgb(120, 180, 235);
    camObj->addComponent<ShowcaseOrbit>();

    SceneObject* sunObj = SceneObject::create("Directional Light");
    sunObj->transform().setRotation(Quat::Euler(50.0f, -30.0f, 0.0f));
    Light* sun = sunObj->addComponent<Light>();
    sun->color = rgb(255, 244, 214);
    sun->intensity = 1.0f;
    sun->shadows = LightShadows::Soft;
    sun->shadowStrength = 0.7f;

    // Island ground: three splats mixed by the level's colour map.
    auto ground = std::make_shared<Material>("Custom/IslandGround");
    ground->setName("island");
    ground->setColor("_Color", rgb(118, 118, 118));
    ground->setTexture("_Splat_R", tex("island/splat_grass"));
    ground->setTexture("_Splat_G", tex("island/splat_sand"));
    ground->setTexture("_Splat_B", tex("island/splat_rock"));
    ground->setTextureScale("_Splat_R", Vector2(12.0f));
    ground->setTexture("_ColorMap", tex("IslandLevel_7"));
    SceneObject* island = addModel("Island", meshOr("meshes/island", MeshShapes::plane(120.0f, 32)), {ground}, Vector3(0));
    // The ground only receives: drawing it into the shadow map would cost a whole map of fill.
    island->getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;

    auto water = std::make_shared<Material>("Mobile/Transparent/Diffuse");
    water->setMainTexture(tex("water/water_0"));
    water->setColor("_Color", Color(1, 1, 1, 0.75f));
    water->setTextureScale("_MainTex", Vector2(20.0f));
    SceneObject* sea = addModel("Water", MeshShapes::plane(600.0f, 8), {water}, Vector3(0, -0.6f, 0));
    sea->getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;

    auto track = std::make_shared<Material>("Custom/Track");
    track->setColor("_Color", rgb(128, 128, 128));
    track->setColor("_color1", rgb(70, 70, 80));
    track->setColor("_color2", rgb(250, 250, 250));
    track->setColor("_color3", rgb(230, 50, 40));
    // Raised 0.04 above the ground's y = 0, because surfaces at the same height would flicker
    // against each other.
    SceneObject* road = addModel("Track", meshOr("meshes/track", MeshShapes::plane(10.0f)), {track}, Vector3(0, 0.04f, 0));
    road->getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;

    auto trunk = std::make_shared<Material>("Vertex Color");
    auto leaves = std::make_shared<Material>("Vertex Color");
    leaves->setColor("_Color", rgb(200, 255, 200));
    auto palm = meshOr("meshes/palm", MeshShapes::cylinder(0.3f, 6.0f));
    // Nine steps of 40 degrees close the circle. Odd palms stand at radius 14 and even ones at 40,
    // which keeps both clear of the cars at 26 to 30.
    for (int i = 0; i < 9; ++i) {
        float a = static_cast<float>(i) * 40.0f * Mathf::Deg2Rad + 0.3f;
        float r = i % 2 ? 14.0f : 40.0f;
        SceneObject* p = addModel("Palm " + std::to_string(i), palm, {trunk, leaves}, Vector3(std::cos(a) * r, 0.2f, std::sin(a) * r));
        p->transform().setRotation(Quat::Euler(0, static_cast<float>(i) * 53.0f, 0));
        p->transform().setLocalScale(Vector3(0.8f + 0.05f * static_cast<float>(i % 4)));
    }

    const char* models[] = {"buggy", "car", "truck", "kart"};
    auto carMesh = meshOr("meshes/car", MeshShapes::cube(Vector3(1.6f, 1.0f, 3.0f)));
    auto tyres = std::make_shared<Material>("Mobile/Diffuse");
    tyres->setColor("_Color", rgb(40, 40, 44));
    for (int i = 0; i < 4; ++i) {
        // Each car needs its own paint because the texture differs, for example car_t_1 for the
        // second; the tyre material is shared.
        auto paint = std::make_shared<Material>("Mobile/Diffuse");
        paint->setMainTexture(tex("cartextures/" + std::string(models[i]) + "_t_" + std::to_string(i)));
        SceneObject* car = addModel("Car " + std::to_string(i), carMesh, {paint, tyres}, Vector3(0));
        auto* d = car->addComponent<ShowcaseDriver>();
        d->angle = static_cast<float>(i) * 90.0f;
        // Even cars drive at radius 26 and odd ones at 30, so a faster car passes its neighbour on
        // the other ring with 4 units between their centres.
        d->radius = 28.0f + (i % 2 ? 2.0f : -2.0f);
        d->degreesPerSecond = 25.0f + static_cast<float>(i) * 4.0f;
        // Shown when the sun's shadows are switched off with the overlay button.
        auto* blob = car->addComponent<BlobShadow>();
        blob->size = 3.4f;
        blob->groundHeight = 0.04f;
        // Exhaust smoke behind each car.
        SceneObject* ex = SceneObject::create("Exhaust", car);
        ex->transform().setLocalPosition(Vector3(0.4f, 0.4f, -1.6f));
        // The half turn points the smoke backwards and the -20 tilts it upwards; the slightly
        // negative gravity below lets it go on rising.
        ex->transform().setLocalRotation(Quat::Euler(-20.0f, 180.0f, 0.0f));
        auto* ps = ex->addComponent<ParticleSystem>();
        ps->emissionRate = 25.0f;
        ps->startLifetime = 1.2f;
        ps->startSpeed = 1.5f;
        ps->startSize = 0.6f;
        ps->startColor = Color(0.85f, 0.85f, 0.85f, 0.6f);
        ps->gravityModifier = -0.05f;
        ps->material = std::make_shared<Material>("Particles/Alpha Blended");
    }

    // Coins floating over the track, with a sparkle fountain in the middle of the island.
    auto gold = std::make_shared<Material>("Mobile/Unlit/Texture");
    gold->setMainTexture(tex("ui/coin"));
    gold->setColor("_Color", rgb(255, 230, 120));
    auto coinMesh = meshOr("meshes/coin", MeshShapes::cylinder(0.5f, 0.1f));
    // Sixteen steps of 22.5 degrees make a full ring at radius 28, midway between the two car
    // rings.
    for (int i = 0; i < 16; ++i) {
        float a = static_cast<float>(i) * 22.5f * Mathf::Deg2Rad;
        SceneObject* c = addModel("Coin " + std::to_string(i), coinMesh, {gold}, Vector3(std::cos(a) * 28.0f, 1.4f, std::sin(a) * 28.0f));
        c->setTag("Coin");
        c->addComponent<ShowcaseSpin>()->phase = static_cast<float>(i);
    }
    SceneObject* fountain = SceneObject::create("Sparkles");
    fountain->transform().setPosition(Vector3(0, 1.0f, 0));
    fountain->transform().setRotation(Quat::Euler(-90.0f, 0, 0));
    auto* sparkles = fountain->addComponent<ParticleSystem>();
    sparkles->emissionRate = 60.0f;
    sparkles->startLifetime = 2.0f;
    sparkles->startSpeed = 7.0f;
    sparkles->startSize = 0.8f;
    sparkles->spreadAngle = 20.0f;
    sparkles->gravityModifier = 0.5f;
    sparkles->startColor = rgb(255, 220, 120);
    auto spark = std::make_shared<Material>("Particles/Additive");
    spark->setColor("_TintColor", Color(0.6f, 0.45f, 0.3f, 0.5f));
    sparkles->material = spark;

    // A stack of crates (lit, textured) near the centre.
    auto crate = std::make_shared<Material>("Diffuse");
    crate->setMainTexture(tex("island/splat_dirt"));
    crate->setColor("_Color", rgb(230, 180, 120));
    auto box = meshOr("meshes/cube", MeshShapes::cube());
    for (int i = 0; i < 6; ++i) {
        // i % 3 picks the column and i / 3 the layer, so crate 4 lands at (6, 2.4, 6.4). The layer
        // step of 1.5 equals the scale set below, which stands the upper crates on the lower ones
        // as long as the mesh is one unit high.
        Vector3 p(static_cast<float>(i % 3) * 1.6f - 1.6f + 6.0f, 0.9f + static_cast<float>(i / 3) * 1.5f, 6.0f + static_cast<float>(i / 3) * 0.4f);
        SceneObject* b = addModel("Crate " + std::to_string(i), box, {crate}, p);
        b->transform().setLocalScale(Vector3(1.5f));
        b->transform().setRotation(Quat::Euler(0, static_cast<float>(i) * 17.0f, 0));
    }

    SceneObject* hud = SceneObject::create("Showcase HUD");
    hud->addComponent<ShowcaseHud>()->sun = sun;
}

}  // namespace cc::content
