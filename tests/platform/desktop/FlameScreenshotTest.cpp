// The flames behind a race car's exhaust pipes as a player sees them: seen from behind, each pipe
// shows a round jet that glows hotter in its middle; seen from the side, a jet that tapers away
// from the pipe and cools from yellow to red; driven fast by something else (a jump pad, a
// catapult), the engine flames flare and flicker. With CC_SHOT_DIR set, the pictures are also
// written there as PNGs.
#include <cstdlib>
#include <deque>
#include <vector>

#include "content/CarCatalogue.h"
#include "content/CarDesigns.h"
#include "content/ExhaustFlame.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageWrite.h"
#include "platform/render/Light.h"
#include "platform/vehicle/CarController.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::WindowTest;

namespace {

constexpr int kW = 320, kH = 240;

// Pixels of one picture that belong to a flame, and the connected patch round a point.
struct Patch {
    int area = 0;
    int minX = kW, maxX = -1, minY = kH, maxY = -1;
    std::vector<std::pair<int, int>> pixels;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
    bool contains(int x, int y) const {
        for (auto [px, py] : pixels)
            if (px == x && py == y) return true;
        return false;
    }
};

class FlameShot : public WindowTest {
protected:
    void SetUp() override {
        open(kW, kH, 1.0 / 60.0);
        SceneObject* sun = SceneObject::create("Sun");
        sun->addComponent<Light>()->intensity = 1.1f;
        sun->transform().setLocalEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
        // A car without a body: its speed reading is whatever the test sets, as a moving car's.
        car = SceneObject::create("Car");
        control = car->addComponent<CarController>();
        content::installCarCatalogue(car, false);
        SceneObject* camObj = SceneObject::create("Camera");
        cam = camObj->addComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.5f, 0.75f, 0.95f);
        cam->fieldOfView = 40.0f;
        harness->step(2);
    }

    // Where the buggy's left pipe ends, and a point `back` metres behind it on its axis.
    Vector3 mouth(float side = 1.0f, float back = 0.0f) const {
        const Vector3 e = content::carDesigns()[0].exhaust;
        return Vector3(e.x * side, e.y, e.z - back);
    }
    void look(const Vector3& from, const Vector3& at) {
        cam->transform().setPosition(from);
        cam->transform().lookAt(at);
    }
    std::pair<int, int> screen(const Vector3& world) const {
        const Vector3 s = cam->worldToScreenPoint(world);
        return {static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y)};
    }
    void cruise(float kmh) {
        control->canControl = true;
        control->speed = kmh;
        // As the boost control does for a car on the move.
        car->transform().find(content::kDrivingFlames)->sceneObject().setActive(kmh > 15.0f);
    }
    std::vector<SceneObject*> flames() const {
        std::vector<SceneObject*> out{&car->transform().find(content::kDrivingFlames)->sceneObject()};
        for (const char* p : {"ExhaustFlameL/EngineEffectL", "ExhaustFlameR/EngineEffectR"})
            out.push_back(&car->transform().find(p)->sceneObject());
        return out;
    }
    std::vector<uint8_t> frame() const {
        int w = 0, h = 0;
        return backend->lastFrame(w, h);
    }
    void save(const std::string& name) const {
        const char* dir = std::getenv("CC_SHOT_DIR");
        if (dir) ImageWrite::writePng(std::string(dir) + "/" + name + ".png", kW, kH, frame());
    }
    // Which pixels the flames change: the picture with them against one without.
    std::vector<bool> flameMask() {
        harness->step(1);
        const std::vector<uint8_t> with = frame();
        std::vector<bool> was;
        for (SceneObject* f : flames()) {
            was.push_back(f->activeSelf());
            f->setActive(false);
        }
        harness->step(1);
        const std::vector<uint8_t> without = frame();
        for (size_t i = 0; i < was.size(); ++i) flames()[i]->setActive(was[i]);
        harness->step(1);
        std::vector<bool> mask(static_cast<size_t>(kW * kH));
        for (size_t p = 0; p < mask.size(); ++p) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(with[p * 4 + c] - without[p * 4 + c]);
            mask[p] = d > 24;
        }
        return mask;
    }
    // Pixels that are not the sky behind the car.
    std::vector<bool> notSky() const {
        std::vector<bool> mask(static_cast<size_t>(kW * kH));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) mask[static_cast<size_t>(y * kW + x)] = !near(pixel(x, y), 128, 191, 242, 10);
        return mask;
    }
    static Patch patchAt(const std::vector<bool>& mask, std::pair<int, int> seed) {
        Patch p;
        std::vector<bool> seen(mask.size());
        std::deque<std::pair<int, int>> todo{seed};
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop_front();
            if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
            const auto i = static_cast<size_t>(y * kW + x);
            if (seen[i] || !mask[i]) continue;
            seen[i] = true;
            p.pixels.emplace_back(x, y);
            ++p.area;
            p.minX = std::min(p.minX, x), p.maxX = std::max(p.maxX, x);
            p.minY = std::min(p.minY, y), p.maxY = std::max(p.maxY, y);
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) todo.emplace_back(x + dx, y + dy);
        }
        return p;
    }
    // How many pixels of the column x the patch covers.
    static int thickness(const Patch& p, int x) {
        int n = 0;
        for (auto [px, py] : p.pixels) n += px == x;
        return n;
    }
    // How yellow (green against red) a pixel is.
    static float yellowness(Px p) { return static_cast<float>(p.g) / static_cast<float>(std::max(1, p.r)); }

    SceneObject* car = nullptr;
    CarController* control = nullptr;
    Camera* cam = nullptr;
};

}  // namespace

TEST_F(FlameShot, FromBehindEachPipeShowsARoundJetThatGlowsHotterInItsMiddle) {
    cruise(40.0f);
    // Far behind through a long lens, so both pipes are seen nearly head-on.
    cam->fieldOfView = 20.0f;
    look(mouth(0.0f, 3.5f), mouth(0.0f, 0.3f));
    const std::vector<bool> mask = flameMask();
    save("flames_behind");
    Patch jets[2];
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? 1.0f : -1.0f;
        SCOPED_TRACE(side);
        jets[i] = patchAt(mask, screen(mouth(side, 0.2f)));
        const Patch& p = jets[i];
        ASSERT_GT(p.area, 60) << "no flame drawn behind the pipe";
        // A round jet fills about pi/4 of the box round it; a block fills all of it.
        const float fill = static_cast<float>(p.area) / static_cast<float>(p.width() * p.height());
        EXPECT_GT(fill, 0.6f);
        EXPECT_LT(fill, 0.9f) << p.width() << "x" << p.height();
        EXPECT_NEAR(static_cast<float>(p.width()) / static_cast<float>(p.height()), 1.0f, 0.3f);
        // Warm all over; white-hot in its middle, orange round it.
        long r = 0, g = 0, b = 0, rimGreen = 0;
        int rim = 0;
        std::pair<int, int> hottest = p.pixels.front();
        for (auto [x, y] : p.pixels) {
            const Px c = pixel(x, y);
            r += c.r, g += c.g, b += c.b;
            if (c.g + c.b > pixel(hottest.first, hottest.second).g + pixel(hottest.first, hottest.second).b) hottest = {x, y};
            if (!p.contains(x + 2, y) || !p.contains(x - 2, y)) rimGreen += c.g, ++rim;
        }
        EXPECT_GT(r, g);
        EXPECT_GT(g, b);
        EXPECT_GT(r / p.area, 180);
        const Px hot = pixel(hottest.first, hottest.second);
        EXPECT_GT(hot.r, 240) << hot;
        EXPECT_GT(hot.g, 210) << hot;
        EXPECT_GT(hot.b, 150) << "white-hot, not only yellow: " << hot;
        EXPECT_GT(hot.g, rimGreen / std::max(1, rim) + 50) << "the rim is as hot as the middle";
        EXPECT_LT(std::abs(hottest.first - (p.minX + p.maxX) / 2), p.width() / 4) << "the hottest point is off the middle";
        EXPECT_LT(std::abs(hottest.second - (p.minY + p.maxY) / 2), p.height() / 4) << "the hottest point is off the middle";
    }
    // One jet per pipe, not one block behind the car.
    EXPECT_FALSE(jets[0].contains(screen(mouth(-1.0f, 0.2f)).first, screen(mouth(-1.0f, 0.2f)).second));
}

TEST_F(FlameShot, FromTheSideTheJetTapersAwayFromThePipeAndCoolsFromYellowToRed) {
    cruise(40.0f);
    look(mouth(1.0f, 0.35f) + Vector3(1.6f, 0.0f, 0.0f), mouth(1.0f, 0.35f));
    const std::vector<bool> mask = flameMask();
    save("flames_side");
    const Patch p = patchAt(mask, screen(mouth(1.0f, 0.25f)));
    // What lies behind the pipe's mouth (the pipe itself shows through the flame's root).
    const int mouthX = screen(mouth()).first;
    Patch jet;
    for (auto [x, y] : p.pixels)
        if (x < mouthX - 1) jet.pixels.emplace_back(x, y), jet.minX = std::min(jet.minX, x), jet.maxX = std::max(jet.maxX, x);
    ASSERT_GT(jet.pixels.size(), 100u) << "no flame drawn behind the pipe";
    const int nearPipe = screen(mouth(1.0f, 0.1f)).first, farOut = screen(mouth(1.0f, 0.55f)).first;
    const int thick = thickness(jet, nearPipe), thin = thickness(jet, farOut);
    EXPECT_GT(thin, 0) << "the jet reaches well behind the pipe";
    EXPECT_GT(thick, thin * 3 / 2) << "it tapers: " << thick << " px near the pipe, " << thin << " px further out";
    EXPECT_GT(jet.maxX - jet.minX, 5 * thick / 2) << "a long jet, not a block";
    // Hot yellow at the mouth, redder further out.
    const int axisY = screen(mouth(1.0f, 0.1f)).second;
    const Px hot = pixel(nearPipe, axisY), cool = pixel(screen(mouth(1.0f, 0.35f)).first, screen(mouth(1.0f, 0.35f)).second);
    EXPECT_GT(hot.r, 200) << hot;
    EXPECT_GT(yellowness(hot), yellowness(cool) + 0.15f) << hot << " then " << cool;
    EXPECT_GT(hot.r - hot.b, 60) << hot;
    EXPECT_GT(cool.r - cool.b, 0) << cool;
}

TEST_F(FlameShot, DrivenFastBySomethingElseTheEngineFlamesFlareAndFlicker) {
    // Thrown by a jump pad: fast, and not the player's to steer.
    cruise(72.0f);
    control->canControl = false;
    look(mouth(1.0f, 0.8f) + Vector3(2.6f, 0.0f, 0.0f), mouth(1.0f, 0.8f));
    const int mouthX = screen(mouth()).first;
    const float pxPerMetre = static_cast<float>(mouthX - screen(mouth(1.0f, 1.0f)).first);
    float shortest = 1e9f, longest = 0.0f;
    for (int sample = 0; sample < 8; ++sample) {
        harness->step(15);
        if (sample == 0) save("flames_flare");
        const Patch p = patchAt(notSky(), screen(mouth(1.0f, 0.2f)));
        const float reach = static_cast<float>(mouthX - p.minX) / pxPerMetre;
        shortest = std::min(shortest, reach);
        longest = std::max(longest, reach);
    }
    EXPECT_GT(longest, 0.9f) << "the flames flare beyond the driving jet and its sparks";
    EXPECT_GT(longest - shortest, 0.08f) << "and flicker: " << shortest << " m to " << longest << " m";
}
