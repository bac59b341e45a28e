#pragma once
// A real window on the offscreen video driver, driven by a headless-style harness.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/DesktopBackend.h"
#include "platform/engine/Component.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/GlRenderer.h"

namespace cc::testing {

// Runs a callback in late update (after game code, before rendering), e.g. to fill the 2D list.
class LateCall : public Component {
public:
    std::function<void()> fn;
    void onLateUpdate() override {
        if (fn) fn();
    }
};

// An object at `pos` showing `mesh` in `mat`, scaled by `scale`.
inline SceneObject* model(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                          Vector3 pos, Vector3 scale = Vector3(1)) {
    SceneObject* o = SceneObject::create(name);
    o->transform().setPosition(pos);
    o->transform().setLocalScale(scale);
    o->addComponent<MeshFilter>()->setMesh(std::move(mesh));
    o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return o;
}

class WindowTest : public ::testing::Test {
public:
    // RGB of the last presented frame at (x, y), origin top-left, 0..255.
    struct Px {
        int r, g, b;
    };

protected:
    void open(int width = 320, int height = 240, double fixedFrameTime = 0.0, EngineConfig config = {}) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        harness = std::make_unique<Harness>(config);
        DesktopConfig c;
        c.width = width;
        c.height = height;
        c.vsync = false;
        c.frameCap = 0;
        c.fixedFrameTime = fixedFrameTime;
        DesktopOpen result = DesktopOpen::Ok;
        std::string error;
        auto b = DesktopBackend::open(c, &result, &error);
        ASSERT_TRUE(b) << error;
        backend = b.get();
        backend->setCaptureFrames(true);
        harness->engine().setBackend(std::move(b));
    }
    void SetUp() override { open(); }
    void TearDown() override { harness.reset(); }

    Px pixel(int x, int y) const {
        int w = 0, h = 0;
        const auto& f = backend->lastFrame(w, h);
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const uint8_t* p = &f[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool near(Px p, int r, int g, int b, int tol = 4) {
        return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
    }

    std::unique_ptr<Harness> harness;
    DesktopBackend* backend = nullptr;
};

inline std::ostream& operator<<(std::ostream& o, const WindowTest::Px& p) {
    return o << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

}  // namespace cc::testing
