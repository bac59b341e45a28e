#pragma once
// The desktop backend: an SDL2 window with an OpenGL 3.3 core context (resizable, fullscreen
// toggle with F11 or Alt+Enter, high-DPI aware), vsync or a 60 fps cap, real clocks. Events
// become engine input: keys, the mouse as button 0 and as touch finger 0, multi-touch fingers
// from 1 up, Escape as the back key, Q/E (left/right) and R/F (forward/back) tilting the
// simulated accelerometer; focus and minimising reach Engine::setAppFocused / setAppPaused.
// Runs under SDL_VIDEODRIVER=offscreen for tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Engine.h"

namespace cc {

class GlRenderer;
class InputScriptRecorder;

struct DesktopConfig {
    std::string title = "Coconut Cup";
    int width = 1280;  // window size in screen points
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    int frameCap = 60;  // frames per second when vsync is off or unavailable; 0: uncapped
    // Above 0 the engine's clock advances exactly this much per frame (the window still paces
    // at real speed), so a recorded or scripted session simulates as a headless replay does.
    double fixedFrameTime = 0.0;
};

enum class DesktopOpen { Ok, NoDisplay, NoGlContext };

// A frame that has just been presented, as a start-up measurement sees it.
struct PresentedFrame {
    int64_t number = 0;         // 1 is the first frame the window ever showed
    int64_t steadyMicros = 0;   // steady clock (the OS's monotonic clock) when the swap returned
    // The frame's pixels (RGBA8, top row first) when frames are captured, else empty.
    const std::vector<uint8_t>* pixels = nullptr;
    int width = 0, height = 0;
};

class DesktopBackend : public Backend {
public:
    // Opens the window and the GL context and creates the renderer in the current engine.
    // nullptr with `result` and a readable `error` when no display or no GL 3.3 context exists.
    static std::unique_ptr<DesktopBackend> open(const DesktopConfig& config, DesktopOpen* result, std::string* error);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    bool isHeadless() const override { return false; }
    double now() override;
    void beginFrame(Engine& engine) override;
    void endFrame(Engine& engine) override;

    GlRenderer& renderer() { return *renderer_; }
    // The frame on screen now, RGBA8 top row first (valid until the next frame starts).
    const std::vector<uint8_t>& lastFrame(int& width, int& height) const;
    // Keeps a copy of every presented frame for lastFrame() (tests and screenshots).
    void setCaptureFrames(bool on) { capture_ = on; }
    // Writes the next presented frame as a PNG.
    void requestScreenshot(const std::string& path) { screenshotPath_ = path; }
    bool screenshotFailed() const { return screenshotFailed_; }
    // Called after every presented frame (null stops it). It may switch capturing on or off for
    // the frames that follow.
    void setPresentListener(std::function<void(const PresentedFrame&)> listener) { presentListener_ = std::move(listener); }

    // Writes every key, click, touch and tilt the window delivers to the recorder (not owned;
    // null stops recording).
    void setRecorder(InputScriptRecorder* recorder) { recorder_ = recorder; }

    void setFullscreen(bool on);
    bool fullscreen() const;
    // Window size in points and the drawable in pixels.
    void windowSize(int& w, int& h) const;
    void drawableSize(int& w, int& h) const;
    std::string driverName() const;

private:
    DesktopBackend() = default;
    void pollEvents(Engine& engine);
    void updateScreenSize();
    Vector2 toPixels(float x, float y) const;  // window point (top-left origin) to input pixels
    void updateTilt(double dt);
    void recordTap(Vector2 inputPixels);
    double realNow() const;  // steady clock, for pacing

    struct SdlState;
    std::unique_ptr<SdlState> sdl_;
    std::unique_ptr<GlRenderer> renderer_;
    DesktopConfig config_;
    bool vsyncActive_ = false;
    double lastPresent_ = 0.0;
    double lastTilt_ = 0.0;
    Vector3 tilt_{0.0f, 0.0f, -1.0f};
    bool mouseDown_ = false;
    InputScriptRecorder* recorder_ = nullptr;
    int64_t presented_ = 0;
    bool capture_ = false;
    std::string screenshotPath_;
    bool screenshotFailed_ = false;
    std::vector<uint8_t> frame_;
    int frameW_ = 0, frameH_ = 0;
    std::function<void(const PresentedFrame&)> presentListener_;
};

}  // namespace cc
