#include "platform/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Texture2D.h"

namespace cc {

namespace {
// One disc mesh and picture per engine, shared by every blob.
struct BlobAssets {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture2D> texture;
};

BlobAssets& blobAssets() {
    BlobAssets& a = Slots::current().get<BlobAssets>();
    if (!a.mesh) {
        a.mesh = MeshShapes::plane(1.0f, 1);
        a.mesh->setName("blob shadow");
        const int n = 64;
        a.texture = std::make_shared<Texture2D>(n, n);
        a.texture->setName("blob shadow");
        a.texture->wrapMode = WrapMode::Clamp;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Texel centres map to -1..1 across the picture: x = 0 gives about -0.984 and x =
                // 63 about 0.984.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                // Full strength out to half the radius, then down to zero at the rim; the clamp
                // keeps the corners, where r exceeds 1, clear.
                float a2 = std::clamp((1.0f - r) * 2.0f, 0.0f, 1.0f);
                // Smoothstep softens both ends of the ramp: r = 0.9 gives a2 = 0.2 and an alpha of
                // about 0.10.
                a.texture->setPixel(x, y, Color(0, 0, 0, a2 * a2 * (3 - 2 * a2)));
            }
    }
    return a;
}
}  // namespace

void BlobShadow::onStart() {
    BlobAssets& assets = blobAssets();
    // A root object, so the disc neither turns nor scales with its owner.
    disc_ = SceneObject::create(sceneObject().name() + " blob shadow");
    disc_->addComponent<MeshFilter>()->setMesh(assets.mesh);
    renderer_ = disc_->addComponent<MeshRenderer>();
    // One material per blob, because onLateUpdate writes this blob's fade into its colour; a
    // shared one would fade every disc together.
    auto mat = std::make_shared<Material>("Unlit/Transparent");
    mat->setMainTexture(assets.texture);
    mat->setColor(Color(1, 1, 1, opacity));
    renderer_->setSharedMaterial(mat);
    renderer_->shadowCastingMode = ShadowCastingMode::Off;
    renderer_->receiveShadows = false;
    onLateUpdate();
}

bool BlobShadow::showing() const { return renderer_ && renderer_->visible; }

void BlobShadow::onDisable() {
    // Nothing has to undo this on enabling, since the next onLateUpdate sets visibility afresh.
    if (renderer_) renderer_->visible = false;
}

void BlobShadow::onDestroy() {
    if (disc_) destroy(disc_.get());
}

void BlobShadow::onLateUpdate() {
    if (!disc_ || !renderer_) return;
    const Light* sun = Light::mainDirectional();
    const bool mapped = sun && sun->shadows != LightShadows::None && QualitySettings::shadows() != ShadowQuality::Disable;
    // Under a shadow map the disc is not drawn, so its ground is not looked for either.
    if (mapped && !alwaysShow) {
        renderer_->visible = false;
        return;
    }
    Vector3 p = transform().position();
    float alpha = opacity;
    if (groundAt) {
        const std::optional<float> ground = groundAt(p);
        // With no ground found, groundHeight keeps its last value and the zero alpha hides the
        // disc.
        if (ground) groundHeight = *ground;
        else alpha = 0.0f;
    }
    // With opacity 0.55 and fadeHeight 4, an object 1 above the ground gets 0.55 * 0.75 = 0.41.
    // Below the ground the clamp holds full opacity.
    if (fadeHeight > 0.0f) alpha *= 1.0f - Mathf::Clamp01((p.y - groundHeight) / fadeHeight);
    renderer_->visible = alpha > 0.0f;
    // Just above the ground so the disc never fights it for depth.
    disc_->transform().setPosition(Vector3(p.x, groundHeight + 0.03f, p.z));
    // Only the heading is taken over, so the disc stays flat when its owner tilts.
    disc_->transform().setRotation(Quat::Euler(0, transform().eulerAngles().y, 0));
    disc_->transform().setLocalScale(Vector3(size, 1.0f, size));
    renderer_->sharedMaterial()->setColor(Color(1, 1, 1, alpha));
}

}  // namespace cc
