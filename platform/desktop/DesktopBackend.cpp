/*
 * Opens an SDL window with an OpenGL context and drives the engine's frames through it. open()
 * builds window, context and renderer in that order and gives null with a reason when a step
 * fails. Each frame then runs between beginFrame, which makes the context current and turns SDL
 * events into queued engine input, and endFrame, which captures pixels if asked, swaps, tells the
 * listener and paces the loop. Positions from SDL are converted to Screen pixels on the way in,
 * and taps, keys, text and tilt also go to the recorder when there is one.
 */
#include "platform/desktop/DesktopBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TextInput.h"
#include "platform/engine/Time.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ImageWrite.h"

namespace cc {

namespace {

// Letters and digits map by offset: SDLK_c is 2 past SDLK_a, so it gives KeyCode::A + 2. This
// relies on KeyCode keeping A to Z and Alpha0 to Alpha9 in unbroken runs. An unlisted key gives
// None, which pollEvents does not queue.
KeyCode mapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_F4: return KeyCode::F4;
        case SDLK_F5: return KeyCode::F5;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_F12: return KeyCode::F12;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        default: return KeyCode::None;
    }
}

// SDL numbers middle before right, while the engine has right as 1 and middle as 2, so the value
// can't just be shifted down. Other buttons give -1 and pollEvents ignores them.
int mouseButton(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// The platform's text entry through SDL: text input (on a phone build SDL shows the on-screen
// keyboard for it), the field's place for the input method's window, and the clipboard.
class SdlTextInput : public TextInputProvider {
public:
    explicit SdlTextInput(SDL_Window* window) : window_(window) {}
    void start(const TextInputRequest& r) override {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // The request's area is in Screen pixels but SDL wants window units. With a window 800
        // wide and a screen 1600 wide, sx is 0.5 and x = 200 becomes 100. Unlike toPixels, y is
        // not flipped here.
        const float sx = static_cast<float>(ww) / static_cast<float>(std::max(1, Screen::width()));
        const float sy = static_cast<float>(wh) / static_cast<float>(std::max(1, Screen::height()));
        SDL_Rect rect{static_cast<int>(r.area.x * sx), static_cast<int>(r.area.y * sy),
                      std::max(1, static_cast<int>(r.area.width * sx)), std::max(1, static_cast<int>(r.area.height * sy))};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    }
    void stop() override { SDL_StopTextInput(); }
    std::string clipboardText() override {
        // A clipboard can hold anything; a text field takes at most this much of it.
        constexpr size_t kMaxClipboardBytes = 64 * 1024;
        // SDL returns an allocated string that the caller must release with SDL_free, so the text
        // is copied out first.
        char* t = SDL_GetClipboardText();
        std::string out = t ? std::string(t).substr(0, kMaxClipboardBytes) : std::string();
        SDL_free(t);
        return out;
    }
    void setClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

private:
    // Borrowed: DesktopBackend's destructor destroys the window.
    SDL_Window* window_;
};

}  // namespace

// Window and context stay null until open() has made them, which lets the destructor clean up
// after an open that stopped halfway.
struct DesktopBackend::SdlState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The zero point of realNow().
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> engine finger id (1 up; 0 is the mouse)
    bool tiltKeys[4] = {false, false, false, false};  // left, right, forward, back
    bool textInputBound = false;  // the engine's text entry goes through SDL
};

// result and error may both be null. The caller owns the returned backend; on failure it gets
// null, and no window or context stays behind.
std::unique_ptr<DesktopBackend> DesktopBackend::open(const DesktopConfig& config, DesktopOpen* result, std::string* error) {
    auto fail = [&](DesktopOpen why, const std::string& text) -> std::unique_ptr<DesktopBackend> {
        if (result) *result = why;
        if (error) *error = text;
        return nullptr;
    };
    // Touches stay touches and the mouse stays the mouse; the backend maps both itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(DesktopOpen::NoDisplay, std::string("no display could be opened (") + SDL_GetError() + ")");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) {
        // SDL counts subsystem starts, so this gives back just the one made above. No backend
        // exists yet whose destructor could tidy up.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(DesktopOpen::NoDisplay, "the \"dummy\" video driver has no display");
    }
    // SDL falls back to its invisible offscreen driver when no display exists; a window nobody
    // sees is only wanted when asked for by name (tests, benchmarks, screenshots in CI).
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "offscreen") == 0 && !(asked && std::strcmp(asked, "offscreen") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(DesktopOpen::NoDisplay, "no display found (set SDL_VIDEODRIVER=offscreen for an invisible window)");
    }
    // One extra hold on the GL library for the whole process, so closing the last window
    // does not unload the driver (see the destructor).
    static const bool glHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glHeld;
    // From here on an early return destroys b, and its destructor removes whatever window and
    // context exist by then.
    std::unique_ptr<DesktopBackend> b(new DesktopBackend());
    b->sdl_ = std::make_unique<SdlState>();
    b->config_ = config;
    SdlState& s = *b->sdl_;
#ifdef CC_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // The GL attributes have to be set before SDL_CreateWindow, since the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // A window larger than the desktop (a phone's portrait screen) shrinks to fit, keeping its shape.
    int width = std::max(1, config.width), height = std::max(1, config.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        // The tighter side decides and 0.95 leaves a margin. Asking for 1080x1920 on a usable
        // 1920x1050 gives k = 1050 / 1920 * 0.95, about 0.5195, so the window becomes 561x997. A
        // window that already fits is not scaled.
        const double k = std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height) * 0.95;
        width = std::max(1, static_cast<int>(width * k));
        height = std::max(1, static_cast<int>(height * k));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
    if (!s.window)
        return fail(DesktopOpen::NoGlContext, std::string("the window could not be created with OpenGL (") + SDL_GetError() + ")");
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context)
        return fail(DesktopOpen::NoGlContext,
                    std::string("no OpenGL 3.3 core context is available (") + SDL_GetError() + ")");
    SDL_GL_MakeCurrent(s.window, s.context);
    // True only when vsync was asked for and the driver accepted the interval; endFrame picks its
    // waiting time by it.
    b->vsyncActive_ = config.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    std::string why;
    // GL calls act on the context current on this thread, so the renderer comes after
    // SDL_GL_MakeCurrent.
    b->renderer_ = GlRenderer::create(&why);
    if (!b->renderer_) return fail(DesktopOpen::NoGlContext, why);
    // Passes the size on to renderer_, so it can't run before the renderer exists.
    b->updateScreenSize();
    SDL_DisplayMode mode;
    // When this query or the DPI one fails, Screen keeps the values it had.
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(s.window), &mode) == 0) {
        Screen::state().nativeWidth = mode.w;
        Screen::state().nativeHeight = mode.h;
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::state().dpi = ddpi;
    Log::info("Window " + std::to_string(width) + "x" + std::to_string(height) + " on \"" +
              (driver ? driver : "?") + "\", " + b->renderer_->glVersion());
    if (result) *result = DesktopOpen::Ok;
    return b;
}

// Takes things down in the reverse order of open(): renderer, context, window. The null checks
// cover a backend whose open() failed partway.
DesktopBackend::~DesktopBackend() {
    if (!sdl_) return;
    if (sdl_->context) {
        SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
        renderer_.reset();  // GL objects go while their context is current
        SDL_GL_DeleteContext(sdl_->context);
    }
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    // SDL video stays up for the rest of the process: GL drivers are not made to be unloaded
    // and loaded again (they leak when they are), and a later window opens faster.
}

double DesktopBackend::now() {
    // With a fixed frame time the clock counts presented frames instead of real time: at 0.02 it
    // reads 1.0 after 50 frames, however long they took. Tilt and frame pacing use realNow() and
    // are not affected.
    if (config_.fixedFrameTime > 0.0) return static_cast<double>(presented_) * config_.fixedFrameTime;
    return realNow();
}

double DesktopBackend::realNow() const {
    using namespace std::chrono;
    // The steady clock never jumps when the system time is changed. Seconds since open(), in whole
    // microseconds.
    return static_cast<double>(duration_cast<microseconds>(steady_clock::now() - sdl_->start).count()) * 1e-6;
}

std::string DesktopBackend::driverName() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// Window units, the ones SDL reports mouse positions in. On a high-DPI display the drawable size
// below can be larger.
void DesktopBackend::windowSize(int& w, int& h) const { SDL_GetWindowSize(sdl_->window, &w, &h); }
void DesktopBackend::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(sdl_->window, &w, &h); }

bool DesktopBackend::fullscreen() const {
    return (SDL_GetWindowFlags(sdl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Uses desktop fullscreen, which keeps the display's mode. The size is refreshed at once, so
// Screen is right before the resize event arrives.
void DesktopBackend::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    updateScreenSize();
}

// Brings Screen and the renderer's framebuffer to the window's current drawable size. Sizes are
// held to at least 1, and a square window counts as landscape.
void DesktopBackend::updateScreenSize() {
    int w = 0, h = 0;
    drawableSize(w, h);
    w = std::max(1, w);
    h = std::max(1, h);
    ScreenState& st = Screen::state();
    st.width = w;
    st.height = h;
    st.fullScreen = fullscreen();
    st.orientation = st.deviceOrientation = w >= h ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    renderer_->setFramebufferSize(w, h);
}

// Scales window units to Screen pixels and flips y. In an 800x600 window with a 1600x1200
// drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
Vector2 DesktopBackend::toPixels(float x, float y) const {
    int ww = 1, wh = 1;
    windowSize(ww, wh);
    // Input is in screen pixels with the origin bottom-left.
    float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, wh));
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

void DesktopBackend::beginFrame(Engine& engine) {
    SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
    if (!sdl_->textInputBound) {
        // Text input runs only while a text field has the focus (SDL starts with it on).
        SDL_StopTextInput();
        TextInput::install(std::make_unique<SdlTextInput>(sdl_->window));
        sdl_->textInputBound = true;
    }
    // Events come before the tilt step, so a tilt key pressed in this poll already counts in this
    // frame.
    pollEvents(engine);
    double t = realNow();
    updateTilt(t - lastTilt_);
    lastTilt_ = t;
}

void DesktopBackend::updateTilt(double dt) {
    // Resting flat in landscape reads (0, 0, -1); the keys lean the phone up to 0.7 g.
    const bool* k = sdl_->tiltKeys;
    // Opposite keys cancel out: left and right held together give x = 0.
    Vector3 target((k[1] ? 0.7f : 0.0f) - (k[0] ? 0.7f : 0.0f), (k[2] ? 0.7f : 0.0f) - (k[3] ? 0.7f : 0.0f), -1.0f);
    Vector3 step = target - tilt_;
    // The tilt moves 3 units a second: at 60 fps that is 0.05 a frame, so a full lean of 0.7 takes
    // about 14 frames. Capping dt at 0.1 keeps the step after a long stall to 0.3.
    float maxStep = static_cast<float>(std::min(dt, 0.1)) * 3.0f;
    float len = glm::length(step);
    if (len < 1e-6f) return;  // at rest: a scripted tilt stays as it is
    // Landing exactly on the target when it is within one step avoids overshooting, and lets the
    // rest check above hold on the next frame.
    tilt_ = len <= maxStep ? target : tilt_ + step * (maxStep / len);
    Input::setAcceleration(tilt_);
    if (recorder_) recorder_->tilt(Time::frameCount() + 1, tilt_);
}

// p has its origin bottom-left, so y is flipped back for the recorder: on a screen 1200 high, 1100
// is stored as 100.
void DesktopBackend::recordTap(Vector2 p) {
    // The frame about to run samples what is polled now; taps are stored top-left as seen.
    if (recorder_) recorder_->tap(Time::frameCount() + 1, {p.x, static_cast<float>(Screen::height()) - p.y});
}

// Empties SDL's queue once per frame. The break statements leave only the switch, so a skipped
// event never ends the loop.
void DesktopBackend::pollEvents(Engine& engine) {
    SdlState& s = *sdl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: App::quit(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                const SDL_Keycode sym = e.key.keysym.sym;
                // Auto-repeat is excluded, otherwise holding F11 would keep switching back and
                // forth. The key still goes on to the engine below.
                if (down && !e.key.repeat &&
                    (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                    setFullscreen(!fullscreen());
                // These letters also reach the engine as ordinary keys; here they only note what
                // is held, for updateTilt.
                if (sym == SDLK_q) s.tiltKeys[0] = down;
                if (sym == SDLK_e) s.tiltKeys[1] = down;
                if (sym == SDLK_r) s.tiltKeys[2] = down;
                if (sym == SDLK_f) s.tiltKeys[3] = down;
                // Auto-repeats stop here, so a held key is queued as a single press until its
                // release.
                if (e.key.repeat) break;
                KeyCode k = mapKey(sym);
                if (k != KeyCode::None) Input::queueKey(k, down);
                if (k != KeyCode::None && recorder_) recorder_->key(Time::frameCount() + 1, k, down);
                break;
            }
            case SDL_TEXTINPUT:
                Input::queueText(e.text.text);
                if (recorder_) recorder_->text(Time::frameCount() + 1, e.text.text);
                break;
            case SDL_MOUSEMOTION: {
                // Mouse events that SDL makes up from touches are dropped, since the finger events
                // below already report them.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Vector2 p = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                Input::queueMouseMove(p);
                // The mouse doubles as touch 0, but moves it only while the left button is down;
                // hovering is mouse movement alone.
                if (mouseDown_) Input::queueTouch(0, TouchPhase::Moved, p);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = mouseButton(e.button.button);
                if (b < 0) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                Vector2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                Input::queueMouseButton(b, down, p);
                // Only the left button drives touch 0. Comparing with mouseDown_ keeps Began and
                // Ended in pairs: a second press without a release between them adds no second
                // Began.
                if (b == 0 && down != mouseDown_) {
                    mouseDown_ = down;
                    if (down) recordTap(p);
                    Input::queueTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                windowSize(ww, wh);
                // SDL gives finger positions as 0 to 1 across the window, so they are scaled to
                // window units first: 0.25 in a window 800 wide is 200.
                Vector2 p = toPixels(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                int id;
                auto it = s.fingers.find(e.tfinger.fingerId);
                if (it != s.fingers.end()) {
                    id = it->second;
                } else {
                    // A move or lift of a finger whose press was not seen has no engine id and is
                    // ignored.
                    if (e.type != SDL_FINGERDOWN) break;
                    auto inUse = [&](int v) {
                        for (const auto& entry : s.fingers)
                            if (entry.second == v) return true;
                        return false;
                    };
                    // Takes the lowest free id: with 1 and 3 in use the new finger gets 2.
                    // Starting at 1 leaves 0 to the mouse.
                    for (id = 1; inUse(id);) ++id;
                    s.fingers[e.tfinger.fingerId] = id;
                }
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                Input::queueTouch(id, phase, p);
                if (phase == TouchPhase::Began) recordTap(p);
                // Erased only after Ended is queued; from then on the next finger down can take
                // the id.
                if (e.type == SDL_FINGERUP) s.fingers.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: updateScreenSize(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.setAppFocused(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine.setAppFocused(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine.setAppPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                        // SDL also sends this when a maximized window returns to its normal size,
                        // so the pause is lifted only if there is one.
                        if (App::isPaused()) engine.setAppPaused(false);
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

// The reference is to the backend's own buffer, which the next captured frame overwrites; copy it
// to keep it. It is empty until a frame has been captured.
const std::vector<uint8_t>& DesktopBackend::lastFrame(int& width, int& height) const {
    width = frameW_;
    height = frameH_;
    return frame_;
}

void DesktopBackend::endFrame(Engine&) {
    const bool captured = capture_ || !screenshotPath_.empty();
    if (captured) {
        // Read before the swap, because the back buffer's contents are undefined afterwards.
        frame_ = renderer_->readPixels(frameW_, frameH_);
        // The window is opaque whatever blending left in the alpha channel.
        for (size_t i = 3; i < frame_.size(); i += 4) frame_[i] = 255;
        if (!screenshotPath_.empty()) {
            if (ImageWrite::writePng(screenshotPath_, frameW_, frameH_, frame_)) {
                Log::info("Screenshot written to " + screenshotPath_);
            } else {
                screenshotFailed_ = true;
            }
            // Cleared even when writing failed, so one request makes one attempt and the failure
            // stays noted in screenshotFailed_.
            screenshotPath_.clear();
        }
    }
    SDL_GL_SwapWindow(sdl_->window);
    // Also advances now() when a fixed frame time is set, so it must go up exactly once per frame.
    ++presented_;
    if (presentListener_) {
        using namespace std::chrono;
        PresentedFrame f;
        f.number = presented_;
        f.steadyMicros = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
        if (captured) {
            // Set only for captured frames. It points at the backend's buffer, so a listener that
            // needs the pixels past the next capture has to copy them.
            f.pixels = &frame_;
            f.width = frameW_;
            f.height = frameH_;
        }
        presentListener_(f);
    }
    if (config_.frameCap > 0) {
        // Vsync paces the loop where it works; the cap keeps drivers without it near 60 fps. With
        // vsync on, only frames far quicker than a refresh wait, so a late wake never skips one.
        const double target = lastPresent_ + (vsyncActive_ ? 0.75 : 1.0) / config_.frameCap;
        // With a cap of 60 the target is 16.7 ms after the last present, or 12.5 ms with vsync
        // active. A frame already past it does not wait.
        const double t = realNow();
        if (t < target) std::this_thread::sleep_for(std::chrono::duration<double>(target - t));
    }
    // Taken after the sleep, so the next wait counts from the moment this frame was let go, and a
    // slow frame is not made up for by shorter ones.
    lastPresent_ = realNow();
}

}  // namespace cc
