/*
 * Runs the engine's main loop: it tracks which engine is current, advances the clocks, and takes
 * components, waiting routines and registered systems through each frame. The working data sits in
 * the EngineState the engine owns, which the static facades reach through Engine::get(). runFrame
 * turns the backend's clock into scaled and unscaled time, calls components through dispatchList
 * and resumes routines from the wait lists. run repeats that until a quit request or the frame
 * limit, and shutdown delivers the quit event. Construction makes an engine current and
 * destruction restores the one before, so nested engines must end in reverse order.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Assets.h"
#include "platform/engine/detail/EngineState.h"

namespace cc {

namespace {
Engine* g_current = nullptr;
}  // namespace

namespace engine_detail {
EngineState& state() { return Engine::get().state(); }
}  // namespace engine_detail

Engine::Engine(EngineConfig config) : config_(std::move(config)), state_(std::make_unique<EngineState>()) {
    previous_ = g_current;
    g_current = this;
    Slots::setCurrent(&slots_);
    // The engine is already current here, so a facade call made from now on reaches this state.
    EngineState& s = *state_;
    s.engine = this;
    // Headless is the starting backend; setBackend can swap in another one.
    s.backend = std::make_unique<HeadlessBackend>(config_.frameTime, config_.headlessWaitsForWallTime);
    Random::seedEngineStreams(config_.seed);
    if (const DeviceInfo* d = Device::preset(config_.devicePreset)) {
        s.device = *d;
    } else {
        Log::warning("Unknown device preset \"" + config_.devicePreset + "\"; using desktop");
        // Dereferenced without a check, so the preset table must keep an entry named "desktop".
        s.device = *Device::preset("desktop");
    }
    // The overrides come after the preset is copied, since that copy replaces the whole device
    // record.
    if (!config_.systemLanguage.empty()) s.device.systemLanguage = config_.systemLanguage;
    if (!config_.localeISO3.empty()) s.device.localeISO3 = config_.localeISO3;
    s.screen.width = s.screen.nativeWidth = s.device.screenWidth;
    s.screen.height = s.screen.nativeHeight = s.device.screenHeight;
    s.screen.dpi = s.device.dpi;
    // A square screen counts as landscape; a 1080x1920 preset starts in portrait.
    s.screen.orientation = s.screen.deviceOrientation =
        s.device.screenWidth >= s.device.screenHeight ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    if (s.device.deviceType == DeviceType::Handheld) s.app.platform = RuntimePlatform::Android;
    s.app.dataPath = config_.dataDir;
    if (!config_.dataDir.empty()) s.prefs.open(config_.dataDir);
    s.scenes.active = SceneInfo{s.scenes.nextHandle++, -1, "Untitled"};
    Assets::setRoot(config_.assetDir);
}

Engine::~Engine() {
    EngineState& s = *state_;
    if (s.prefs.dirty()) s.prefs.save();
    // Objects first: their callbacks may still use systems and slots.
    std::vector<SceneObject*> roots;
    // Roots are collected before anything is destroyed, because destroy callbacks may change
    // s.objects while it is being walked.
    for (const auto& o : s.objects)
        if (o && !o->transform().parent()) roots.push_back(o.get());
    // An earlier root's callbacks may have destroyed a later root, hence the isAlive check. The
    // raw pointers are also why compaction waits until the loop is over.
    for (SceneObject* o : roots)
        if (o->isAlive()) SceneGraph::destroyObjectNow(o);
    SceneGraph::compactObjects();
    // Waits still queued are dropped without resuming their routines.
    s.frameWaits.clear();
    s.endWaits.clear();
    s.fixedWaits.clear();
    s.assetCaches.clear();
    // Slots are cleared before g_current moves back, so cleanup code that asks for the current
    // engine still finds this one.
    slots_.clear();
    g_current = previous_;
    Slots::setCurrent(previous_ ? &previous_->slots_ : nullptr);
}

Engine* Engine::current() { return g_current; }
Engine& Engine::get() {
    if (!g_current) {
        Log::error("No engine is running");
        std::abort();
    }
    return *g_current;
}

void Engine::setBackend(std::unique_ptr<Backend> backend) {
    // Null is ignored, which keeps the pointer that backend() dereferences valid.
    if (backend) state_->backend = std::move(backend);
}
Backend& Engine::backend() { return *state_->backend; }
// Null when another kind of backend is installed.
HeadlessBackend* Engine::headlessBackend() { return dynamic_cast<HeadlessBackend*>(state_->backend.get()); }

void Engine::addSystem(EngineSystem* system) {
    auto& v = state_->systems;
    // A second registration is ignored, as it would run the hooks twice per frame. The list holds
    // plain pointers and owns nothing, so a system must be removed before it is destroyed.
    if (std::find(v.begin(), v.end(), system) == v.end()) v.push_back(system);
}
void Engine::removeSystem(EngineSystem* system) {
    auto& v = state_->systems;
    v.erase(std::remove(v.begin(), v.end(), system), v.end());
}

bool Engine::systemsHoldRealTime() const {
    for (const EngineSystem* sys : state_->systems)
        if (sys->holdsRealTime()) return true;
    return false;
}

// Paces a frame only during a hold. With 0.02 s frames, the first held frame is 0.02 s ahead and
// sleeps that long; if the next one takes 0.005 s of work, it is 0.04 - 0.025 = 0.015 s ahead and
// sleeps for that.
void HeadlessBackend::endFrame(Engine& engine) {
    now_ += frameTime_;
    if (!waitsForWallTime_ || !engine.systemsHoldRealTime()) {
        // Forgetting the hold makes the next one take fresh anchors, so time that passed in
        // between is not waited for.
        holding_ = false;
        return;
    }
    // The steady clock is used because changes to the system date do not move it.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (!holding_) {
        // The hold counts from the start of the frame that just ran.
        holding_ = true;
        simAnchor_ = now_ - frameTime_;
        wallAnchor_ = wall;
    }
    double ahead = (now_ - simAnchor_) - (wall - wallAnchor_);
    if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
}

void Engine::requestQuit(int exitCode) {
    // Only sets a flag: the current frame runs to its end, and run() checks the flag before
    // starting another.
    state_->quit = true;
    state_->exitCode = exitCode;
}
bool Engine::quitRequested() const { return state_->quit; }
int Engine::exitCode() const { return state_->exitCode; }

void Engine::setGuiRunner(std::function<void()> runner) { state_->guiRunner = std::move(runner); }
GuiPass Engine::currentGuiPass() const { return state_->guiPass; }
Component* Engine::currentGuiComponent() const { return state_->guiComponent; }
int64_t Engine::guiPassCount() const { return state_->guiPassCount; }

namespace {
// Calls one callback on each active component of a list. Entries are reached by index, not
// iterator, because a callback may append to the list and make the vector reallocate. Dropped
// entries become null and are compacted after the pass, so positions hold still while it runs.
template <class Fn>
void dispatchList(EngineState& s, int which, Fn&& call) {
    auto& list = s.lists[static_cast<size_t>(which)];
    // New entries appended during the pass wait for the next pass (they have just started).
    size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        if (call(c)) {
            // The base class answered: this type does not use the callback.
            list.items[i] = nullptr;
            list.hasHoles = true;
        }
    }
    SceneGraph::compactList(which);
}

// Calls the callback and reports whether the type left it at the default.
bool callFixed(Component* c) {
    // The flag is tested after the call, since it is the default callback that raises it.
    uint32_t& f = SceneGraph::flags(*c);
    c->onFixedUpdate();
    return f & SceneGraph::skipFlag(kFixedList);
}
bool callUpdate(Component* c) {
    uint32_t& f = SceneGraph::flags(*c);
    c->onUpdate();
    return f & SceneGraph::skipFlag(kUpdateList);
}
bool callLate(Component* c) {
    uint32_t& f = SceneGraph::flags(*c);
    c->onLateUpdate();
    return f & SceneGraph::skipFlag(kLateList);
}
bool callGui(Component* c) {
    uint32_t& f = SceneGraph::flags(*c);
    // Set just for the duration of onGui, so currentGuiComponent() is null between components.
    Engine::get().state().guiComponent = c;
    c->onGui();
    Engine::get().state().guiComponent = nullptr;
    return f & SceneGraph::skipFlag(kGuiList);
}

void runFixedWaits(EngineState& s) {
    // The list is moved out first: a resumed routine that waits again goes into the emptied member
    // list and runs at the next fixed step, not in this loop.
    auto list = std::move(s.fixedWaits);
    s.fixedWaits.clear();
    for (auto& w : list)
        if (w.ctl->top && !w.ctl->killed) w.ctl->resume(w.handle);
}

void runEndWaits(EngineState& s) {
    // Moved out for the same reason, so a routine looping on end-of-frame waits resumes once per
    // frame.
    auto list = std::move(s.endWaits);
    s.endWaits.clear();
    for (auto& w : list)
        if (w.ctl->top && !w.ctl->killed) w.ctl->resume(w.handle);
}

// Resumes the routines whose wait is over and keeps the rest in their order. A wait of 0.5 s begun
// at time 2.0 is ready once the time reaches 2.499999.
void runFrameWaits(EngineState& s) {
    auto list = std::move(s.frameWaits);
    s.frameWaits.clear();
    std::vector<RoutineWait> keep;
    keep.reserve(list.size());
    const int64_t frame = s.time.frameCount;
    constexpr double kSlack = 1e-6;  // float frame times summed in double
    for (auto& w : list) {
        // Waits of finished or killed routines are dropped here, neither resumed nor kept.
        if (!w.ctl->top || w.ctl->killed) continue;
        bool ready = false;
        // A wait never ends in the frame it began, even with an amount of zero.
        if (frame > w.frame) {
            switch (w.kind) {
                case detail::WaitKind::Frame: ready = true; break;
                // Scaled time, so a time scale of 0 holds these waits, while the Realtime ones
                // below go on.
                case detail::WaitKind::Seconds: ready = s.time.time - w.start >= w.amount - kSlack; break;
                case detail::WaitKind::Realtime: ready = s.time.realtime - w.start >= w.amount - kSlack; break;
                // An empty condition counts as met; otherwise it is asked once per frame.
                case detail::WaitKind::Until: ready = !w.until || w.until(); break;
                default: ready = true; break;
            }
        }
        if (ready) w.ctl->resume(w.handle);
        else keep.push_back(std::move(w));
    }
    // Waits begun during this pass come after the ones still waiting from before.
    for (auto& w : s.frameWaits) keep.push_back(std::move(w));
    s.frameWaits = std::move(keep);
}
}  // namespace

void Engine::dispatchGui(GuiPass pass) {
    EngineState& s = *state_;
    s.guiPass = pass;
    ++s.guiPassCount;
    dispatchList(s, kGuiList, callGui);
    s.guiPass = GuiPass::None;
}

void Engine::runFrame() {
    EngineState& s = *state_;
    Slots::setCurrent(&slots_);
    // Remembered so that the end of the frame can give the facades back to the engine that was
    // current before.
    Engine* outer = g_current;
    g_current = this;
    TimeState& t = s.time;

    s.backend->beginFrame(*this);
    double real = s.backend->now();
    // A clock that steps backwards gives a delta of zero, never a negative one.
    double rawDelta = std::max(0.0, real - t.lastReal);
    t.lastReal = real;
    t.realtime = real;
    ++t.frameCount;
    if (t.frameCount == 1) rawDelta = config_.frameTime;  // the first frame has no previous one
    // The cap limits how far game time moves after a stall: with a maximum of 0.3, a 5 s stall
    // adds 5 s to realtime but 0.3 s to unscaledTime.
    float unscaled = static_cast<float>(std::min<double>(rawDelta, t.maximumDeltaTime));
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;
    // A fifth of each new frame time goes into the smoothed one (the first frame seeds it).
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    // Hooks run over a copy of the list, so they may add or remove systems. One removed during a
    // pass can still be called in that pass and must stay alive until it ends.
    for (EngineSystem* sys : std::vector<EngineSystem*>(s.systems)) sys->onFrameBegin();

    // 1. start callbacks
    SceneGraph::runStarts();

    // 2. fixed steps
    t.accumulator += t.deltaTime;
    const double step = t.fixedDeltaTime;
    int guard = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The 1e-9
    // forgives rounding, and at most 64 steps run per frame; whatever is left stays for the next
    // frame.
    while (step > 0 && t.accumulator + 1e-9 >= step && guard++ < 64) {
        t.accumulator -= step;
        // While this is set, Time::deltaTime() and Time::time() answer with the fixed-step values.
        t.inFixedStep = true;
        t.fixedTime += step;
        dispatchList(s, kFixedList, callFixed);
        for (EngineSystem* sys : std::vector<EngineSystem*>(s.systems)) sys->onPhysicsStep(static_cast<float>(step));
        for (EngineSystem* sys : std::vector<EngineSystem*>(s.systems)) sys->onAfterPhysicsStep();
        runFixedWaits(s);
        t.inFixedStep = false;
        // Components enabled during a step get their start callback before the next step or
        // update.
        SceneGraph::runStarts();
    }
    // The tolerance above can leave the accumulator a hair below zero.
    if (t.accumulator < 0) t.accumulator = 0;

    // 3. input
    s.input.sample(t.unscaledDeltaTime);

    // 4. update, routines, late update
    dispatchList(s, kUpdateList, callUpdate);
    runFrameWaits(s);
    dispatchList(s, kLateList, callLate);

    // 5. rendering and the GUI passes
    for (EngineSystem* sys : std::vector<EngineSystem*>(s.systems)) sys->onRender();
    if (s.guiRunner) {
        s.guiRunner();
    } else {
        dispatchGui(GuiPass::Layout);
        dispatchGui(GuiPass::Repaint);
    }

    // 6. end of frame
    runEndWaits(s);

    // 7. destroys, scene activation, preferences
    SceneGraph::processDestroys();
    engine_detail::processSceneLoads();
    for (EngineSystem* sys : std::vector<EngineSystem*>(s.systems)) sys->onFrameEnd();
    SceneGraph::compactObjects();

    s.backend->endFrame(*this);
    // After the picture is out: a synced write never holds a frame back (the app's very first
    // one writes several keys).
    if (s.prefs.dirty()) s.prefs.save();
    g_current = outer ? outer : this;
}

int Engine::run(int64_t maxFrames) {
    for (int64_t i = 0; (maxFrames < 0 || i < maxFrames) && !state_->quit; ++i) runFrame();
    // When the frame limit ends the loop instead, no quit event is sent; the caller uses
    // shutdown() for that.
    if (state_->quit) return shutdown();
    return state_->exitCode;
}

int Engine::shutdown() {
    EngineState& s = *state_;
    if (!s.quitDispatched) {
        // Set before the dispatch, so a callback that calls shutdown() again cannot start a second
        // round.
        s.quitDispatched = true;
        Engine* outer = g_current;
        g_current = this;
        SceneGraph::dispatchAppEvent([](Component& c) { c.onAppQuit(); });
        g_current = outer ? outer : this;
    }
    // Saved after the callbacks, so values written in onAppQuit are stored too.
    if (s.prefs.dirty()) s.prefs.save();
    return s.exitCode;
}

void Engine::setAppPaused(bool paused) {
    EngineState& s = *state_;
    // Repeating the current state sends no events.
    if (s.paused == paused) return;
    s.paused = paused;
    if (paused && s.prefs.dirty()) s.prefs.save();
    for (EngineSystem* sys : std::vector<EngineSystem*>(s.systems)) sys->onAppPause(paused);
    SceneGraph::dispatchAppEvent([paused](Component& c) { c.onAppPause(paused); });
}

void Engine::setAppFocused(bool focused) {
    EngineState& s = *state_;
    if (s.focused == focused) return;
    s.focused = focused;
    SceneGraph::dispatchAppEvent([focused](Component& c) { c.onAppFocus(focused); });
}

}  // namespace cc
