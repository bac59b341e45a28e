#pragma once
// The OpenGL renderer: an engine system that draws every camera's view in onRender() (shadow
// map, opaque, transparent, particles) and the 2D overlay from DrawList2D in onFrameEnd(),
// after the GUI passes have filled it. It needs a current GL 3.3 core (or GLES 3.0) context;
// headless engines have no renderer at all and the scene model works without one.
// When a scene has been loaded, the frame that loaded it also draws every camera's view once
// with nothing reaching a pixel: the shader variants the scene needs are compiled (drivers
// finish compiling a program at its first draw in a new state) and its meshes and textures
// uploaded there, so the scene's first frame on screen does not pay for them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace cc {

class DrawList2D;
class Light;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int quads2D = 0;
    int particles = 0;
    int cameras = 0;
    int shadowCasters = 0;
    int shadowMapSize = 0;  // texels along each side of the map drawn this frame (0: none)
    // Work that stalls the frame it falls in: shader variants compiled, meshes and scene
    // textures sent to the GPU.
    int variantsBuilt = 0;
    int uploads = 0;
};

class GlRenderer : public EngineSystem {
public:
    // nullptr (with the reason in `error`) when the current context is too old or missing.
    // The renderer registers itself with the current engine and leaves it when destroyed.
    static std::unique_ptr<GlRenderer> create(std::string* error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The drawable size in pixels (the window's framebuffer).
    void setFramebufferSize(int width, int height);
    void onRender() override;
    void onFrameEnd() override;  // prepares a newly loaded scene, then draws DrawList2D::current()
    // Draws the 2D quads over whatever is on screen, in list order.
    void drawOverlay(const DrawList2D& list);
    // The framebuffer as RGBA8, top row first.
    std::vector<uint8_t> readPixels(int& width, int& height) const;
    const RenderStats& stats() const { return stats_; }
    std::string glVersion() const;
    // Off: the overlay is left to the caller (benchmarks measure the scene alone).
    void setOverlayEnabled(bool on) { overlayEnabled_ = on; }

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    // `prepareShadowMode` >= 0: the scene-load warm-up in that shadow mode (0 none, 1 hard,
    // 2 soft): every renderer on the camera's mask, scissored to nothing, no clear.
    void renderCamera(class Camera& camera, int index, int prepareShadowMode = -1);
    void prepareScene();
    // 0 none, 1 hard, 2 soft: what the light's shadows come to under the quality level.
    static int shadowModeOf(const Light* light);
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    bool overlayEnabled_ = true;
    bool scenePending_ = false;
    bool preparing_ = false;  // draws reach no pixel
    int sceneListener_ = -1;
    Engine* engine_ = nullptr;
};

}  // namespace cc
