#include "content/ExhaustFlame.h"

#include <memory>

#include "game/props/fire_wiggle.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture2D.h"

namespace cc::content {

namespace {

// A flame squashed shorter than a few centimetres (the engine flames of a cruising car) would be
// a flat disc over the pipe's end: it is not drawn until it grows again.
class ShortFlameHider : public Component {
public:
    static constexpr float kShortest = 0.05f;  // metres
    void onLateUpdate() override {
        if (auto* r = getComponent<MeshRenderer>()) r->setEnabled(transform().localScale().z >= kShortest);
    }
};

std::shared_ptr<Material> flameMaterial() {
    auto m = std::make_shared<Material>("Unlit/Transparent");
    if (auto colours = Assets::load<Texture2D>("effects/car_flame")) {
        colours->wrapMode = WrapMode::Clamp;  // the mouth's row must not bleed into the tip's
        m->setMainTexture(std::move(colours));
    }
    return m;
}

// Sparks blown back along the flame (it points backwards, their emitter forwards), sputtering
// and puffing as fire_wiggle drives them. They ride with the car, in the flame's own space.
void addSparks(SceneObject& flame) {
    SceneObject* sparks = SceneObject::create("Sparks", &flame);
    sparks->transform().setLocalRotation(Quat::Euler(Vector3(0.0f, 180.0f, 0.0f)));
    auto* ps = sparks->addComponent<ParticleSystem>();
    ps->worldSpace = false;
    ps->emissionRate = 30.0f;
    ps->startLifetime = 0.2f;
    ps->startSpeed = 6.0f;  // flame lengths per second: a spark outlives the flame's tip a little
    ps->startSize = 0.06f;
    ps->spreadAngle = 6.0f;
    ps->maxParticles = 16;
    // Added light, so sparks seen end-on along the flame make its middle glow, never darken it.
    ps->startColor = Color(1.0f, 0.6f, 0.2f, 0.6f);
    ps->material = std::make_shared<Material>("Particles/Additive");
    sparks->addComponent<game::fire_wiggle>();
}

}  // namespace

SceneObject* makeExhaustFlame(const std::string& name, SceneObject& parent, const Vector3& at, const FlameLook& look) {
    SceneObject* flame = SceneObject::create(name, &parent);
    flame->transform().setLocalPosition(at);
    flame->transform().setLocalScale(Vector3(look.width, look.width, look.length));
    auto mesh = Assets::load<Mesh>("meshes/car_flame");
    if (!mesh) return flame;
    flame->addComponent<MeshFilter>()->setMesh(std::move(mesh));
    auto* r = flame->addComponent<MeshRenderer>();
    r->setSharedMaterial(flameMaterial());
    r->shadowCastingMode = ShadowCastingMode::Off;
    r->receiveShadows = false;
    flame->addComponent<ShortFlameHider>();
    if (look.flicker) addSparks(*flame);
    return flame;
}

std::vector<SceneObject*> flamesAtExhausts(SceneObject& car, const std::string& name, const FlameLook& look) {
    std::vector<SceneObject*> out;
    for (const char* point : {kExhaustPointL, kExhaustPointR})
        if (Transform* exhaust = car.transform().find(point))
            out.push_back(makeExhaustFlame(name, exhaust->sceneObject(), Vector3(0.0f), look));
    return out;
}

}  // namespace cc::content
