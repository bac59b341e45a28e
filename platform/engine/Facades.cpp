// The static facades over the running engine's state: Time, App, Device, Screen, Input.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/EngineState.h"

namespace cc {

using engine_detail::state;

// ---- Time -------------------------------------------------------------------------------

float Time::deltaTime() {
    // Code shared by update and fixed update can call this in both: runFrame sets inFixedStep
    // around each fixed step, and the answer switches to the fixed length.
    const TimeState& t = state().time;
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return state().time.unscaledDeltaTime; }
float Time::smoothDeltaTime() { return state().time.smoothDeltaTime; }
float Time::fixedDeltaTime() { return state().time.fixedDeltaTime; }
void Time::setFixedDeltaTime(float s) {
    // Very small, negative and non-finite steps are ignored and the old value stays. runFrame
    // divides the frame's time into steps of this length, so a tiny one would mean a huge number
    // of steps.
    if (s > 0.0001f && std::isfinite(s)) state().time.fixedDeltaTime = s;
}
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const TimeState& t = state().time;
    // Inside a fixed step this is the time of that step, which moves in even steps, not the time
    // of the frame.
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::unscaledTime() { return static_cast<float>(state().time.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().time.realtime); }
double Time::realtimeAsDouble() { return state().time.realtime; }
float Time::timeSinceLevelLoad() {
    const TimeState& t = state().time;
    // Uses the frame's scaled time even inside a fixed step, unlike time().
    return static_cast<float>(t.time - t.levelLoadTime);
}
float Time::timeScale() { return state().time.timeScale; }
void Time::setTimeScale(float scale) {
    // Zero is allowed and freezes scaled time; a negative scale would make time and the fixed-step
    // accumulator run backwards.
    if (!std::isfinite(scale) || scale < 0) {
        Log::warning("Time scale must be a non-negative number; ignored");
        return;
    }
    state().time.timeScale = scale;
}
float Time::maximumDeltaTime() { return state().time.maximumDeltaTime; }
int64_t Time::frameCount() { return state().time.frameCount; }
bool Time::inFixedTimeStep() { return state().time.inFixedStep; }
double Time::wallClockSeconds() {
    // The wall clock of the engine's start, moved on by the engine's real-time clock: on the
    // desktop that is the system clock, headless it follows the simulated clock (and a test
    // that moves real time moves the date with it).
    using namespace std::chrono;
    TimeState& t = state().time;
    // Zero means the start has not been worked out yet. If the first call comes at realtime 5 with
    // the system clock at 1000, the start becomes 995, and at realtime 8 the answer is 1003. Later
    // calls do not read the system clock again.
    if (t.wallClockAtStart == 0)
        t.wallClockAtStart = duration<double>(system_clock::now().time_since_epoch()).count() - t.realtime;
    return t.wallClockAtStart + t.realtime;
}
int Time::currentYear() {
    // The wall clock also answers outside a running engine.
    if (Engine::current() && state().time.calendarYear != 0) return state().time.calendarYear;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900.
    return tm.tm_year + 1900;
}

// ---- App --------------------------------------------------------------------------------

RuntimePlatform App::platform() { return state().app.platform; }
bool App::isEditor() { return state().app.isEditor; }
bool App::isMobilePlatform() {
    RuntimePlatform p = state().app.platform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::WSAPlayer;
}
const std::string& App::identifier() { return state().app.identifier; }
const std::string& App::version() { return state().app.version; }
const std::string& App::productName() { return state().app.productName; }
const std::string& App::persistentDataPath() { return state().app.dataPath; }
NetworkReachability App::internetReachability() { return state().app.reachability; }
bool App::isPaused() { return state().paused; }
bool App::isFocused() { return state().focused; }
LinkShown App::openURL(const std::string& url) {
    EngineState& s = state();
    // Without a hook the address is only logged, and the caller is told that the app stays in
    // view.
    if (!s.openUrlHook) {
        Log::info("Open URL: " + url);
        return LinkShown::BesideApp;
    }
    s.openUrlHook(url);
    return s.openUrlShown;
}
void App::setOpenUrlHook(std::function<void(const std::string&)> hook, LinkShown shown) {
    EngineState& s = state();
    s.openUrlHook = std::move(hook);
    // Removing the hook with an empty function also resets the answer, whatever `shown` says, so
    // that it matches the branch of openURL without a hook.
    s.openUrlShown = s.openUrlHook ? shown : LinkShown::BesideApp;
}
// The current frame still finishes; the run loop stops before the next one.
void App::quit() { Engine::get().requestQuit(0); }
// A mutable reference into the engine's state: a change made through it shows at once in the
// getters above.
AppInfo& App::info() { return state().app; }

// ---- Device -----------------------------------------------------------------------------

const DeviceInfo& Device::info() { return state().device; }

namespace {
// Builds the device table that Engine picks from by presetName. The variants start as copies of
// the finished phone entry and change only what differs, so a field added to phone reaches low,
// mid, tablet and portrait too unless they set their own.
std::vector<DeviceInfo> makePresets() {
    DeviceInfo desktop;  // defaults describe a desktop PC
    DeviceInfo phone;
    phone.presetName = "phone";
    phone.processorCount = 8;
    phone.systemMemorySize = 4096;
    phone.graphicsMemorySize = 1024;
    phone.deviceModel = "Velmora Phone X2";
    phone.deviceName = "phone";
    phone.deviceType = DeviceType::Handheld;
    phone.operatingSystem = "Android OS 12 / API-31";
    phone.deviceUniqueIdentifier = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
    phone.screenWidth = 1920;
    phone.screenHeight = 1080;
    phone.dpi = 420;
    // Copied after phone is complete; a phone field set below this line would be missing here.
    DeviceInfo low = phone;
    low.presetName = "phone-low";
    low.processorCount = 2;
    low.systemMemorySize = 1024;
    low.graphicsMemorySize = 256;
    low.deviceModel = "Velmora Phone Lite";
    low.operatingSystem = "Android OS 7.0 / API-24";
    low.deviceUniqueIdentifier = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    low.screenWidth = 1280;
    low.screenHeight = 720;
    low.dpi = 320;
    // A mid-range phone with a long 20:9 screen: enough cores, little memory (the medium class).
    DeviceInfo mid = phone;
    mid.presetName = "phone-mid";
    mid.processorCount = 4;
    mid.systemMemorySize = 512;
    mid.graphicsMemorySize = 384;
    mid.deviceModel = "Velmora Phone M5";
    mid.operatingSystem = "Android OS 10 / API-29";
    mid.deviceUniqueIdentifier = "5a4b3c2d1e0f5a4b3c2d1e0f5a4b3c2d";
    mid.screenWidth = 2400;
    mid.screenHeight = 1080;
    mid.dpi = 400;
    // Operating system, graphics memory and device type stay those of the phone.
    DeviceInfo tablet = phone;
    tablet.presetName = "tablet";
    tablet.processorCount = 8;
    tablet.systemMemorySize = 6144;
    tablet.deviceModel = "Velmora Tab 10";
    tablet.deviceName = "tablet";
    tablet.deviceUniqueIdentifier = "11223344556677889900aabbccddeeff";
    tablet.screenWidth = 2560;
    tablet.screenHeight = 1600;
    tablet.dpi = 280;
    // The same phone held upright: the screen starts in portrait.
    DeviceInfo portrait = phone;
    portrait.presetName = "phone-portrait";
    // Only the two sides are exchanged. Engine sees a width below the height and starts the screen
    // in portrait.
    portrait.screenWidth = 1080;
    portrait.screenHeight = 1920;
    return {desktop, phone, low, mid, tablet, portrait};
}
const std::vector<DeviceInfo>& presets() {
    // Built on first use and never changed afterwards, so the pointers that Device::preset hands
    // out stay valid while the program runs.
    static const std::vector<DeviceInfo> p = makePresets();
    return p;
}
}  // namespace

// The match is exact and case-sensitive. An unknown name gives null, which Engine answers by
// falling back to the desktop.
const DeviceInfo* Device::preset(const std::string& name) {
    for (const auto& d : presets())
        if (d.presetName == name) return &d;
    return nullptr;
}
std::vector<std::string> Device::presetNames() {
    std::vector<std::string> out;
    for (const auto& d : presets()) out.push_back(d.presetName);
    return out;
}

// ---- Screen -----------------------------------------------------------------------------

ScreenState& Screen::state() { return engine_detail::state().screen; }
// Inside Screen's members, state() means the class's own accessor to ScreenState, not the whole
// EngineState that the Time and App functions use.
int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }
bool Screen::fullScreen() { return state().fullScreen; }
// The native size is kept apart from the current one: setResolution leaves it alone, while a turn
// of the display swaps it.
int Screen::currentResolutionWidth() { return state().nativeWidth; }
int Screen::currentResolutionHeight() { return state().nativeHeight; }
void Screen::setResolution(int w, int h, bool full) {
    // A bad size changes nothing, not even the full-screen flag.
    if (w <= 0 || h <= 0) {
        Log::warning("Screen.setResolution: size must be positive; ignored");
        return;
    }
    ScreenState& s = state();
    s.width = w;
    s.height = h;
    s.fullScreen = full;
}
ScreenOrientation Screen::orientation() {
    const ScreenState& s = state();
    // AutoRotation is a mode, not a direction, so callers get the way the device is held instead.
    return s.orientation == ScreenOrientation::AutoRotation ? s.deviceOrientation : s.orientation;
}

namespace {
bool isPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
// Turning the display between portrait and landscape swaps its width and height.
void applyOrientation(ScreenState& s, ScreenOrientation o) {
    if (o == ScreenOrientation::Unknown || o == ScreenOrientation::AutoRotation) return;
    bool wantPortrait = isPortrait(o);
    bool isPortraitNow = s.height > s.width;
    // Swaps only when the shape is wrong, so applying the same orientation twice is harmless:
    // 1920x1080 asked for portrait becomes 1080x1920, and a second request leaves it. A square
    // screen has nothing to swap.
    if (wantPortrait != isPortraitNow && s.width != s.height) {
        std::swap(s.width, s.height);
        // The native size turns along with the current one, keeping the two in the same
        // orientation.
        std::swap(s.nativeWidth, s.nativeHeight);
    }
}
}  // namespace

// A fixed orientation turns the screen at once and is also taken as the way the device is held.
// AutoRotation follows the held direction, but only if its autorotate flag allows it; otherwise
// the size stays as it is.
void Screen::setOrientation(ScreenOrientation o) {
    ScreenState& s = state();
    s.orientation = o;
    if (o == ScreenOrientation::AutoRotation) {
        auto allowed = [&](ScreenOrientation d) {
            switch (d) {
                case ScreenOrientation::Portrait: return s.autorotateToPortrait;
                case ScreenOrientation::PortraitUpsideDown: return s.autorotateToPortraitUpsideDown;
                case ScreenOrientation::LandscapeLeft: return s.autorotateToLandscapeLeft;
                case ScreenOrientation::LandscapeRight: return s.autorotateToLandscapeRight;
                // Values that are not one of the four directions never turn the screen.
                default: return false;
            }
        };
        if (allowed(s.deviceOrientation)) applyOrientation(s, s.deviceOrientation);
    } else {
        s.deviceOrientation = o;
        applyOrientation(s, o);
    }
}
bool Screen::autorotateToPortrait() { return state().autorotateToPortrait; }
bool Screen::autorotateToPortraitUpsideDown() { return state().autorotateToPortraitUpsideDown; }
bool Screen::autorotateToLandscapeLeft() { return state().autorotateToLandscapeLeft; }
bool Screen::autorotateToLandscapeRight() { return state().autorotateToLandscapeRight; }
// The autorotate setters only store the flag; it is consulted when setOrientation(AutoRotation) is
// called.
void Screen::setAutorotateToPortrait(bool v) { state().autorotateToPortrait = v; }
void Screen::setAutorotateToPortraitUpsideDown(bool v) { state().autorotateToPortraitUpsideDown = v; }
void Screen::setAutorotateToLandscapeLeft(bool v) { state().autorotateToLandscapeLeft = v; }
void Screen::setAutorotateToLandscapeRight(bool v) { state().autorotateToLandscapeRight = v; }
int Screen::sleepTimeout() { return state().sleepTimeout; }
void Screen::setSleepTimeout(int v) { state().sleepTimeout = v; }

// ---- Input ------------------------------------------------------------------------------

namespace {
// Clamps to the last slot, so an out-of-range key code cannot index past the key arrays.
size_t keyIndex(KeyCode k) { return std::min(static_cast<size_t>(k), static_cast<size_t>(KeyCode::Count) - 1); }
InputState& in() { return state().input; }
KeyCode mouseKey(int button) {
    // Mouse buttons are stored as keys, so they share the queue and the held, down and up arrays.
    // Button numbers other than 0 to 2 map to None.
    return button == 0 ? KeyCode::Mouse0 : button == 1 ? KeyCode::Mouse1 : button == 2 ? KeyCode::Mouse2 : KeyCode::None;
}
// Moves a smoothed axis at 3 units per second: with a frame of 1/60 s that is 0.05 per frame, so a
// held key needs about 20 frames to go from 0 to 1. Releasing it takes equally long.
float axisTowards(float current, float target, float dt) {
    const float sensitivity = 3.0f, gravity = 3.0f;
    if (target != 0.0f) {
        // Reversing direction starts from zero instead of first easing back from the old side.
        if (current != 0.0f && (current > 0) != (target > 0)) current = 0.0f;  // snap through zero
        return Mathf::MoveTowards(current, target, sensitivity * dt);
    }
    return Mathf::MoveTowards(current, 0.0f, gravity * dt);
}
}  // namespace

// Turns the events queued since the last call into this frame's input. runFrame calls it once per
// frame, after the start callbacks and fixed steps, so those still see the previous frame's input,
// while update, late update and GUI see the new one.
void InputState::sample(float dt) {
    // Down and up last for a single frame, so both are wiped before the queue is read.
    down.fill(false);
    up.fill(false);
    for (const auto& e : keyQueue) {
        size_t i = keyIndex(e.key);
        // A repeated down event for a key already held is not a new press. A press and release
        // queued in the same frame set both down and up and leave held false, so a quick tap is
        // not lost.
        if (e.down && !held[i]) {
            down[i] = true;
            if (e.key == KeyCode::Escape) backKeyUsed = false;  // a new press
        }
        if (!e.down && held[i]) up[i] = true;
        held[i] = e.down;
    }
    keyQueue.clear();
    inputString = std::move(textQueue);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    textQueue.clear();
    mouse = pendingMouse;
    // Touches: ended ones leave, the rest turn stationary until an event moves them.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Touches that ended were reported for one frame and have just been removed; the deltas of the
    // others start again from zero.
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }
    for (const auto& e : touchQueue) {
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        // An event for an unknown finger creates its touch whatever the phase. A new Began for a
        // known finger replaces the old touch, which puts it at the end of the list.
        if (e.phase == TouchPhase::Began || it == touches.end()) {
            if (it != touches.end()) touches.erase(it);
            Touch t;
            t.fingerId = e.finger;
            t.position = e.pos;
            t.phase = e.phase == TouchPhase::Began ? TouchPhase::Began : e.phase;
            touches.push_back(t);
            continue;
        }
        // Deltas add up over the frame and must be taken before the position is overwritten: moves
        // from 10 to 14 and then to 20 give a delta of 10.
        it->deltaPosition += e.pos - it->position;
        it->position = e.pos;
        // A touch that began this frame reports Began even if it also moved.
        if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
            it->phase = e.phase;
    }
    touchQueue.clear();
    auto rawAxis = [&](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
        float v = 0;
        // Either key of a pair counts once, and opposite directions held together cancel to 0.
        if (held[keyIndex(pos1)] || held[keyIndex(pos2)]) v += 1;
        if (held[keyIndex(neg1)] || held[keyIndex(neg2)]) v -= 1;
        return v;
    };
    // The axes move after the key queue is applied, so they follow this frame's keys. dt is the
    // unscaled frame time, so they keep working while the time scale is 0.
    axisH = axisTowards(axisH, rawAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow), dt);
    axisV = axisTowards(axisV, rawAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow), dt);
}

bool Input::getKey(KeyCode k) { return in().held[keyIndex(k)]; }
bool Input::getKeyDown(KeyCode k) { return in().down[keyIndex(k)]; }
bool Input::getKeyUp(KeyCode k) { return in().up[keyIndex(k)]; }
// False once useBackKey() has been called, so one handler can claim the press and the others
// ignore it. The claim lasts until the next Escape press and therefore covers the release too;
// getKeyDown(Escape) is not affected.
bool Input::backKeyDown() { return getKeyDown(KeyCode::Escape) && !in().backKeyUsed; }
bool Input::backKeyUp() { return getKeyUp(KeyCode::Escape) && !in().backKeyUsed; }
void Input::useBackKey() { in().backKeyUsed = true; }
bool Input::getMouseButton(int b) { return getKey(mouseKey(b)); }
bool Input::getMouseButtonDown(int b) { return getKeyDown(mouseKey(b)); }
bool Input::getMouseButtonUp(int b) { return getKeyUp(mouseKey(b)); }
Vector2 Input::mousePosition() { return in().mouse; }
int Input::touchCount() { return static_cast<int>(in().touches.size()); }
Touch Input::getTouch(int i) {
    const auto& t = in().touches;
    // An index out of range gives a default Touch instead of failing.
    return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return in().touches; }
bool Input::multiTouchEnabled() { return true; }
float Input::getAxis(std::string_view name) {
    // A value set by holdAxis wins over the keys, even when it is 0, because heldH is an optional
    // and not compared with zero. Unknown axis names read as 0.
    if (name == "Horizontal") return in().heldH.value_or(in().axisH);
    if (name == "Vertical") return in().heldV.value_or(in().axisV);
    return 0.0f;
}
// Same order as getAxis, but the keys give -1, 0 or 1 at once, without smoothing.
float Input::getAxisRaw(std::string_view name) {
    const auto& h = in().held;
    auto k = [&](KeyCode c) { return h[keyIndex(c)]; };
    if (name == "Horizontal" && in().heldH) return *in().heldH;
    if (name == "Vertical" && in().heldV) return *in().heldV;
    if (name == "Horizontal")
        return (k(KeyCode::D) || k(KeyCode::RightArrow) ? 1.0f : 0.0f) - (k(KeyCode::A) || k(KeyCode::LeftArrow) ? 1.0f : 0.0f);
    if (name == "Vertical")
        return (k(KeyCode::W) || k(KeyCode::UpArrow) ? 1.0f : 0.0f) - (k(KeyCode::S) || k(KeyCode::DownArrow) ? 1.0f : 0.0f);
    return 0.0f;
}
Vector3 Input::acceleration() { return in().acceleration; }
bool Input::anyKeyDown() {
    const auto& d = in().down;
    // Mouse buttons count as well, since they live in the same array.
    return std::any_of(d.begin(), d.end(), [](bool b) { return b; });
}
// The queue functions only record events; the getters change at the next sample().
void Input::queueKey(KeyCode k, bool down) { in().keyQueue.push_back({k, down}); }
void Input::queueText(const std::string& utf8) {
    // A frame takes at most this much typed text (a paste goes through the clipboard instead).
    constexpr size_t kMaxTextPerFrame = 4096;
    std::string& q = in().textQueue;
    // The limit is in bytes and covers all text queued for the frame: with 4000 already waiting, a
    // further 200 are cut to 96. The inner min keeps the unsigned subtraction from wrapping.
    q.append(utf8, 0, kMaxTextPerFrame - std::min(kMaxTextPerFrame, q.size()));
}
const std::string& Input::inputString() { return in().inputString; }
void Input::queueMouseButton(int button, bool down, Vector2 pos) {
    // The position is stored with the click, so both become visible in the same sample.
    in().pendingMouse = pos;
    queueKey(mouseKey(button), down);
}
void Input::queueMouseMove(Vector2 pos) { in().pendingMouse = pos; }
void Input::queueTouch(int finger, TouchPhase phase, Vector2 pos) { in().touchQueue.push_back({finger, phase, pos}); }
// Takes effect at once, without passing through a queue.
void Input::setAcceleration(const Vector3& a) { in().acceleration = a; }
// Overrides an axis until releaseAxes() is called. Values are limited to -1..1 and non-finite ones
// become 0; an unknown name changes nothing and returns false.
bool Input::holdAxis(std::string_view name, float value) {
    value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    if (name == "Horizontal") in().heldH = value;
    else if (name == "Vertical") in().heldV = value;
    else return false;
    return true;
}
void Input::releaseAxes() {
    // Resetting hands both axes back to the keys. The smoothed values kept moving during the hold,
    // so getAxis continues from wherever the keys have taken them.
    in().heldH.reset();
    in().heldV.reset();
}

}  // namespace cc
