#pragma once
// The engine loop. One Engine per process (tests make their own); Engine::current() is the
// one whose state the static facades (Time, Input, Prefs, Scenes, ...) read.
//
// Each frame, in this order:
//  1. Start callbacks of every component enabled since the last frame.
//  2. Fixed steps while the accumulator holds one (scaled time): fixed update, physics step,
//     contact callbacks, routines waiting for the fixed step.
//  3. Input is sampled.
//  4. Update, routines waiting for the next frame / seconds / a condition, late update.
//  5. Rendering, then the immediate-mode GUI passes.
//  6. Routines waiting for the end of the frame.
//  7. Deferred destroys, pending scene activation; the frame is presented, then the preference
//     store is flushed if it changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Slots.h"

namespace cc {

struct EngineState;
class Component;

struct EngineConfig {
    bool headless = true;
    double frameTime = 1.0 / 60.0;  // headless frame length in seconds
    // With this set, headless frames run as fast as they can except while a system holds real
    // time (a web request is open): then each frame waits until wall time has caught up with
    // the simulated clock, so time-outs last on a test machine what they last on a phone. The
    // app sets it; tests keep a purely simulated clock unless they are about this.
    bool headlessWaitsForWallTime = false;
    std::string dataDir;            // prefs and media cache; empty: no prefs file is written
    std::string assetDir;           // the generated asset tree; empty: CC_ASSET_DIR or the built-in default
    std::string devicePreset = "desktop";
    // The device's system language and locale code over the preset's; empty: the preset's.
    std::string systemLanguage;
    std::string localeISO3;
    uint64_t seed = 1;
};

// What the engine needs from the machine: a clock, events, presentation.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool isHeadless() const = 0;
    // Real seconds since the backend started.
    virtual double now() = 0;
    // Polls window and OS events into Input and App.
    virtual void beginFrame(class Engine&) {}
    // Presents the frame and paces the loop.
    virtual void endFrame(class Engine&) {}
};

// A simulated clock that advances one frame time per frame; tests can move it further. While
// the engine's systems hold real time (and waiting is on), a frame ends no earlier than the
// wall clock reaches the simulated one, counted from the frame in which the hold began.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double frameTime, bool waitsForWallTime = false)
        : frameTime_(frameTime), waitsForWallTime_(waitsForWallTime) {}
    bool isHeadless() const override { return true; }
    double now() override { return now_; }
    void endFrame(Engine& engine) override;
    // A jump of the clock (the app in the background, a slow frame) is not waited for.
    void advance(double seconds) {
        now_ += seconds;
        simAnchor_ += seconds;
    }
    double frameTime() const { return frameTime_; }

private:
    double frameTime_;
    bool waitsForWallTime_;
    double now_ = 0.0;
    // While holding: the simulated time and the wall clock (seconds) at which the hold began.
    bool holding_ = false;
    double simAnchor_ = 0.0;
    double wallAnchor_ = 0.0;
};

// Engine facilities beyond the core (physics, rendering, audio, networking) hook in here.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void onFrameBegin() {}                 // before start callbacks (poll background work)
    virtual void onPhysicsStep(float /*dt*/) {}    // after fixed update
    virtual void onAfterPhysicsStep() {}           // contact callbacks
    virtual void onRender() {}
    virtual void onFrameEnd() {}                   // after deferred destroys and scene changes
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onSceneUnloading() {}             // before the old scene's objects go
    // True while the system waits on the outside world in real time (open web requests): a
    // headless engine then paces its frames by the wall clock.
    virtual bool holdsRealTime() const { return false; }
};

enum class GuiPass { None, Layout, Repaint, Event };

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();
    static Engine& get();  // current(), which must exist

    const EngineConfig& config() const { return config_; }
    Slots& slots() { return slots_; }

    void runFrame();
    // Runs until quit (or maxFrames when >= 0); returns the exit code.
    int run(int64_t maxFrames = -1);
    void requestQuit(int exitCode = 0);
    // Ends the app as a phone does when it is closed, however the run stopped (quit requested or
    // its frames done): onAppQuit reaches every component once, then the preferences are saved.
    // Returns the exit code.
    int shutdown();
    bool quitRequested() const;
    int exitCode() const;

    void setBackend(std::unique_ptr<Backend> backend);
    Backend& backend();
    HeadlessBackend* headlessBackend();

    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);
    bool systemsHoldRealTime() const;

    // The GUI pass model: by default a Layout pass and a Repaint pass per frame; the GUI
    // toolkit installs its own runner (adding one Layout + Event pass per input event).
    void setGuiRunner(std::function<void()> runner);
    // Calls onGui of every enabled GUI component once, in order, as pass `pass`.
    void dispatchGui(GuiPass pass);
    GuiPass currentGuiPass() const;
    // The component whose onGui is running (null outside a GUI pass); the GUI toolkit keeps
    // per-component state (depth, control ids) by it.
    Component* currentGuiComponent() const;
    int64_t guiPassCount() const;  // passes run since start-up

    // Application events, as a phone delivers them (also used by the desktop backend).
    void setAppPaused(bool paused);
    void setAppFocused(bool focused);

    EngineState& state() { return *state_; }

private:
    EngineConfig config_;
    Slots slots_;
    std::unique_ptr<EngineState> state_;
    Engine* previous_ = nullptr;
};

}  // namespace cc
