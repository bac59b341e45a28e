// render_bench [FRAMES] [WIDTHxHEIGHT]: frame time of the showcase scene with and without its
// 2D overlay, in a window on SDL's offscreen driver (unless SDL_VIDEODRIVER names another).
// Each frame is finished on the GPU before the clock is read, so the figures are whole frames.
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/ShowcaseScene.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"

using namespace cc;

namespace {
double timeFrames(Engine& engine, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        engine.runFrame();
        glFinish();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    int width = 1280, height = 720;
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &width, &height);
    if (frames <= 0 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: render_bench [FRAMES] [WIDTHxHEIGHT]\n");
        return 2;
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::setPrintLevel(LogLevel::Warning);
    Engine engine;
    DesktopConfig dc;
    dc.width = width;
    dc.height = height;
    dc.vsync = false;
    dc.frameCap = 0;
    DesktopOpen result;
    std::string error;
    auto backend = DesktopBackend::open(dc, &result, &error);
    if (!backend) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 2;
    }
    DesktopBackend* window = backend.get();
    engine.setBackend(std::move(backend));
    content::buildShowcaseScene();
    timeFrames(engine, 30);  // uploads and warm-up

    // The showcase sun casts soft shadows; the lighter settings are what weaker devices get.
    Light* sun = SceneObject::find("Directional Light")->getComponent<Light>();
    double withUi = timeFrames(engine, frames);
    const RenderStats stats = window->renderer().stats();
    SceneObject::find("Showcase HUD")->setActive(false);
    timeFrames(engine, 5);
    double without = timeFrames(engine, frames);
    sun->shadows = LightShadows::Hard;
    timeFrames(engine, 5);
    double hard = timeFrames(engine, frames);
    QualitySettings::setQualityLevel(0);  // "Fastest": no shadow map
    timeFrames(engine, 5);
    double plain = timeFrames(engine, frames);

    std::printf("showcase %dx%d, %d frames, %s\n", width, height, frames, window->renderer().glVersion().c_str());
    std::printf("  draw calls %d, triangles %d, particles %d, shadow casters %d, 2D quads %d\n", stats.drawCalls,
                stats.triangles, stats.particles, stats.shadowCasters, stats.quads2D);
    auto line = [&](const char* what, double seconds) {
        std::printf("  %-32s %7.2f ms/frame  %7.1f fps\n", what, seconds * 1000.0 / frames, frames / seconds);
    };
    line("with UI, soft shadows:", withUi);
    line("without UI, soft shadows:", without);
    line("without UI, hard shadows:", hard);
    line("without UI, no shadow map:", plain);
    return 0;
}
