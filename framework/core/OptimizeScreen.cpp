/*
 * Turns a measured frame time into a lower screen resolution and carries that choice from scene to
 * scene. calculateOptimization and optimizeScreenResolutionNow make the decision, markSlow copies
 * the slow mark to the global object, and onCreate reads it back in later scenes. Size changes run
 * through the StartSceneAfterWait routine, which saves the size, switches the resolution and only
 * then releases the held scene load. That load sits in a slot shared by every optimizer of the
 * run, so LoadLevel can start it in one scene and another optimizer can release it.
 */
#include "framework/core/OptimizeScreen.h"

#include <algorithm>
#include <cmath>

#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/Spinner.h"
#include "framework/core/loadingActivityIndicator.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/App.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"

namespace cc {

namespace {
// The one background load of a run, and the global object of the run that started it.
struct HeldLoadSlot {
    std::shared_ptr<AsyncOperation> async;
    Ref<Component> run;
};

// Looked up afresh on every call and null when there is no such object, so callers check the
// result.
cc::GlobalVariables* global() { return cc::GlobalVariables::find(); }

// The slot outlives a single global object, so the owner is compared on each access. When the
// object has changed, the old operation is dropped first, and the new run sees no load and can
// start its own. The reference returned is the slot itself, so assigning to it stores the load.
std::shared_ptr<AsyncOperation>& heldLoadOfThisRun() {
    HeldLoadSlot& slot = Slots::current().get<HeldLoadSlot>();
    Component* now = global();
    if (slot.run.get() != now) {
        slot.async.reset();
        slot.run = Ref<Component>(now);
    }
    return slot.async;
}

// A square screen counts as landscape.
bool portraitShape(int w, int h) { return h > w; }
}  // namespace

// The stored size keeps the orientation it was recorded in, so it is swapped when the screen is
// now turned the other way: 1080 x 1920 on a landscape screen gives 1920 x 1080.
ScreenSize orientedOriginalSize(const cc::GlobalVariables& g) {
    ScreenSize s{g.optimizeOriginalWidth, g.optimizeOriginalHeight};
    if (s.width <= 0 || s.height <= 0) return {};
    if (portraitShape(s.width, s.height) != portraitShape(Screen::width(), Screen::height()))
        std::swap(s.width, s.height);
    return s;
}

OptimizeScreen* OptimizeScreen::find() {
    SceneObject* o = SceneObject::find(kOptimizerObjectName);
    return o ? o->getComponent<OptimizeScreen>() : nullptr;
}

std::shared_ptr<AsyncOperation> OptimizeScreen::heldLoad() { return heldLoadOfThisRun(); }

// The order from level 1 to level 4 matters, because chosenDivider lets the last matching level
// win. Built on each call, so it sees the platform values that onCreate copies in.
std::array<OptimizeScreen::Level, 4> OptimizeScreen::levels() const {
    return {{{activateLevel1, level1DeltaTime, level1ResolutionDivider, testSlowVersionLevel1},
             {activateLevel2, level2DeltaTime, level2ResolutionDivider, testSlowVersionLevel2},
             {activateLevel3, level3DeltaTime, level3ResolutionDivider, testSlowVersionLevel3},
             {activateLevel4, level4DeltaTime, level4ResolutionDivider, testSlowVersionLevel4}}};
}

bool OptimizeScreen::anyTestFlag() const {
    return testSlowVersionLevel1 || testSlowVersionLevel2 || testSlowVersionLevel3 || testSlowVersionLevel4;
}
bool OptimizeScreen::anyLevelEnabled() const { return activateLevel1 || activateLevel2 || activateLevel3 || activateLevel4; }

bool OptimizeScreen::exceedsSomeLevel(float dt) const {
    for (const Level& l : levels())
        if (l.active && dt > l.threshold) return true;
    return false;
}

// Later levels overwrite earlier ones, and the result is 1 when none applies. With the default
// thresholds and dividers, 0.055 s passes levels 1 and 2 and gives 2, while 0.08 s passes all four
// and gives 2.5. A test flag selects its level even if that level is inactive, but a higher
// matching level still overrides it.
float OptimizeScreen::chosenDivider(float dt) const {
    float divider = 1.0f;
    for (const Level& l : levels())
        if ((l.active && dt > l.threshold) || l.test) divider = l.divider;
    return divider;
}

// Both copies are set: the member stops a second decision here, and the global one is what
// onCreate reads in the next scene.
void OptimizeScreen::markSlow() {
    optimizeAppSlow = true;
    if (cc::GlobalVariables* g = global()) g->optimizeAppSlow = true;
}

void OptimizeScreen::onCreate() {
    // The desktop and the editor count as Android.
    if (App::platform() == RuntimePlatform::IPhonePlayer) {
        // The platform values replace the plain fields, so the rest of the code reads only those
        // and needs no platform check for the levels.
        level1DeltaTime = level1DeltaTime_IOS, level2DeltaTime = level2DeltaTime_IOS;
        level3DeltaTime = level3DeltaTime_IOS, level4DeltaTime = level4DeltaTime_IOS;
        level1ResolutionDivider = level1ResolutionDivider_IOS, level2ResolutionDivider = level2ResolutionDivider_IOS;
        level3ResolutionDivider = level3ResolutionDivider_IOS, level4ResolutionDivider = level4ResolutionDivider_IOS;
    } else if (App::platform() == RuntimePlatform::WSAPlayer) {
        level1DeltaTime = level1DeltaTime_WP8, level2DeltaTime = level2DeltaTime_WP8;
        level3DeltaTime = level3DeltaTime_WP8, level4DeltaTime = level4DeltaTime_WP8;
        level1ResolutionDivider = level1ResolutionDivider_WP8, level2ResolutionDivider = level2ResolutionDivider_WP8;
        level3ResolutionDivider = level3ResolutionDivider_WP8, level4ResolutionDivider = level4ResolutionDivider_WP8;
    }
    GUIwidth = static_cast<float>(Screen::width());
    GUIheight = static_cast<float>(Screen::height());

    cc::GlobalVariables* g = global();
    if (g) optimizeAppSlow = g->optimizeAppSlow;
    // Without a slow mark there is nothing to re-apply, and without the global object no size is
    // known.
    if (!optimizeAppSlow || !g) return;
    const std::string scene = Scenes::activeScene().name;
    if (scene == kPrePostAdSceneName || scene == kVideoAdSceneName || resetToOriginalResolution) {
        const ScreenSize original = orientedOriginalSize(*g);
        if (original.width <= 0) return;
        myOriginalWidth = original.width;
        myOriginalHeight = original.height;
        if (original.width == Screen::width() && original.height == Screen::height()) return;
        // Passing true for doNotSave keeps the reduced size in the global object, so scenes after
        // this one can still return to it.
        startRoutine(StartSceneAfterWait(original.width, original.height, true));
        return;
    }
    // The reduced size follows the orientation this scene has turned the screen to.
    ScreenSize reduced{g->newResolutionWidth, g->newResolutionHeight};
    // Recomputing from the original size keeps the proportions right after a turn: 1080 x 1920
    // with divider 1.5 gives 720 x 1280 in portrait and 1280 x 720 in landscape. Without a divider
    // or a known original size the stored reduced size is used as it is.
    if (g->newResolutionDivider > 0) {
        const ScreenSize original = orientedOriginalSize(*g);
        if (original.width > 0)
            reduced = {static_cast<int>(static_cast<float>(original.width) / g->newResolutionDivider),
                       static_cast<int>(static_cast<float>(original.height) / g->newResolutionDivider)};
    }
    // One matching dimension is enough to count the size as applied, and a dimension below 1 means
    // no usable size was stored.
    if (reduced.width == Screen::width() || reduced.height == Screen::height() || reduced.width < 1 ||
        reduced.height < 1)
        return;
    // StartSceneAfterWait writes this member back to the global object; left at 0 it would
    // overwrite the saved divider with 1.
    decidedDivider_ = g->newResolutionDivider;
    startRoutine(StartSceneAfterWait(reduced.width, reduced.height, false));
}

void OptimizeScreen::calculateOptimization() {
    float dt = Time::smoothDeltaTime();
    // The smoothed value can still be 0, which would pass no threshold, so the last frame's time
    // stands in.
    if (dt == 0) dt = Time::deltaTime();
    if ((!optimizeAppSlow && exceedsSomeLevel(dt)) || anyTestFlag()) {
        if (anyTestFlag()) Log::warning("testSlowVersion is still active for test in Optimize Screen Resolution!!!!");
        // The size is computed only on the first decision, from the screen as it is now. At 1080 x
        // 1920 a divider of 2 gives 540 x 960; fractions are cut off.
        if (!optimizeAppSlow) {
            markSlow();
            decidedDivider_ = chosenDivider(dt);
            calculatedWidth = static_cast<int>(static_cast<float>(Screen::width()) / decidedDivider_);
            calculatedHeight = static_cast<int>(static_cast<float>(Screen::height()) / decidedDivider_);
        }
        markSlow();
    }
    if (debugShowSpeed)
        Log::info("Optimize Screen Resolution: frame time " + std::to_string(dt) + (optimizeAppSlow ? ", slow" : ", fast"));
    // The preset depends on the processor count alone, so it is chosen for fast devices too.
    selectQualityPreset();
    if (SceneObject* preAd = SceneObject::find(kPreAdObjectName))
        if (auto* next = preAd->getComponent<PreAdNextScene>()) LoadLevel(next->nextSceneIndex());
}

// The low limit is tested first, so a device within both limits gets the low preset if that one is
// active, otherwise the middle one. The high preset needs more processors than the middle limit
// and at least one of the other presets active. A name that matches no quality setting changes
// nothing.
void OptimizeScreen::selectQualityPreset() {
    if (App::platform() == RuntimePlatform::IPhonePlayer || App::platform() == RuntimePlatform::WSAPlayer) return;
    const int n = Device::processorCount();
    std::string wanted;
    if (n <= androidLowProcessors && androidLowActive) wanted = androidLowQualitySettingName;
    else if (n <= androidMiddleProcessors && androidMiddleActive) wanted = androidMiddleQualitySettingName;
    else if (n > androidMiddleProcessors && androidHighActive && (androidMiddleActive || androidLowActive))
        wanted = androidHighQualitySettingName;
    if (wanted.empty()) return;
    const std::vector<std::string> names = QualitySettings::names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted) QualitySettings::setQualityLevel(static_cast<int>(i), true);
}

void OptimizeScreen::startBackgroundLoad() {
    std::shared_ptr<AsyncOperation> op =
        levelNumber > 0 ? Scenes::loadAsync(levelNumber) : Scenes::loadAsync(Scenes::activeScene().name);
    // Activation stays off so that the scene cannot appear before StartSceneAfterWait has switched
    // the resolution.
    if (op) op->setAllowSceneActivation(false);
    heldLoadOfThisRun() = op;
}

// Loads without holding the scene back, for when no resolution change has to come first. The flag
// makes repeated calls harmless until StartSceneAfterWait clears it.
void OptimizeScreen::loadDirectlyOnce() {
    if (isloading) return;
    isloading = true;
    if (levelNumber > 0) Scenes::loadAsync(levelNumber);
    else Scenes::loadAsync(Scenes::activeScene().name);
}

void OptimizeScreen::LoadLevel(int level) {
    levelNumber = level;
    // A load already held keeps its scene: a different level only changes levelNumber and does not
    // redirect it.
    if (heldLoadOfThisRun() || isloading) return;
    Scenes::setBackgroundLoadingPriority(ThreadPriority::Low);
    startBackgroundLoad();
    Scenes::setBackgroundLoadingPriority(ThreadPriority::Normal);
}

// Uses the size already calculated here, else the one in the global object, else measures first
// through LoadLevelAndOptimizeNoNetwork.
void OptimizeScreen::LoadLevelAndOptimize(int level) {
    Scenes::setBackgroundLoadingPriority(ThreadPriority::Normal);
    levelNumber = level;
    if (calculatedWidth == 0 && calculatedHeight == 0) {
        cc::GlobalVariables* g = global();
        if (g && g->newResolutionWidth != Screen::width() && g->newResolutionHeight != Screen::height()) {
            calculatedWidth = g->newResolutionWidth;
            calculatedHeight = g->newResolutionHeight;
            decidedDivider_ = g->newResolutionDivider;
        }
        // Still zero when the global object is absent, holds no size, or shares a dimension with
        // the current screen.
        if (calculatedWidth == 0 && calculatedHeight == 0) {
            startRoutine(LoadLevelAndOptimizeNoNetwork(levelNumber));
            return;
        }
    }
    int w = calculatedWidth, h = calculatedHeight;
    if (w <= 0 || h <= 0) {
        if (!heldLoadOfThisRun()) {
            loadDirectlyOnce();
            return;
        }
        // A held load can only appear through StartSceneAfterWait, so the routine runs with the
        // current size just to release it.
        w = Screen::width();
        h = Screen::height();
    }
    startRoutine(StartSceneAfterWait(w, h, false));
}

Routine OptimizeScreen::LoadLevelAndOptimizeNoNetwork(int level) {
    levelNumber = level;
    // Ten frames pass first so that the smoothed frame time has something to go on.
    for (int i = 0; i < 10; ++i) co_await NextFrame{};
    if (calculatedWidth == 0 && calculatedHeight == 0) calculateOptimization();
    if (calculatedWidth > 0 && calculatedHeight > 0) {
        co_await StartSceneAfterWait(calculatedWidth, calculatedHeight, false);
    } else if (heldLoadOfThisRun()) {
        // The device was not found slow, so a divider of 1 is saved along with the unchanged size.
        decidedDivider_ = 1.0f;
        co_await StartSceneAfterWait(Screen::width(), Screen::height(), false);
    } else {
        loadDirectlyOnce();
    }
}

void OptimizeScreen::optimizeScreenResolutionNow() {
    const float dt = Time::smoothDeltaTime();
    if (!((!optimizeAppSlow && exceedsSomeLevel(dt)) || anyTestFlag())) return;
    if (anyTestFlag()) Log::warning("testSlowVersion is still active for test in Optimize Screen Resolution!!!!");
    const std::string scene = Scenes::activeScene().name;
    // In the ad scenes only the slow mark is set and the resolution stays. Elsewhere the switch
    // also goes through a scene load, which is the active scene again when levelNumber is 0 and no
    // load is held.
    if (scene != kPrePostAdSceneName && scene != kVideoAdSceneName && !optimizeAppSlow) {
        markSlow();
        decidedDivider_ = chosenDivider(dt);
        startRoutine(StartSceneAfterWait(static_cast<int>(static_cast<float>(Screen::width()) / decidedDivider_),
                                         static_cast<int>(static_cast<float>(Screen::height()) / decidedDivider_),
                                         false));
    }
    markSlow();
}

// The order of the steps matters: save the sizes, hide the spinner, switch the resolution, then
// let the scene appear. The waits between them spread this over several frames.
Routine OptimizeScreen::StartSceneAfterWait(int width, int height, bool doNotSave) {
    Scenes::setBackgroundLoadingPriority(ThreadPriority::Normal);
    if (!heldLoadOfThisRun()) {
        showOptimize = true;
        co_await EndOfFrame{};
        // A direct load may already be under way, and a second one must not be started beside it.
        if (!isloading) startBackgroundLoad();
        co_await NextFrame{};
    } else {
        co_await NextFrame{};
    }
    isloading = false;
    if (cc::GlobalVariables* g = global()) {
        if (!doNotSave) {
            g->newResolutionWidth = width;
            g->newResolutionHeight = height;
            // Not slow: the size is the screen's own, a divider of 1.
            g->newResolutionDivider = decidedDivider_ > 0 ? decidedDivider_ : 1.0f;
        }
        // Recorded once and before setResolution, so it holds the unreduced size; a later call
        // would otherwise store a reduced one. This happens even with doNotSave.
        if (g->optimizeOriginalHeight == 0) {
            g->optimizeOriginalWidth = Screen::width();
            g->optimizeOriginalHeight = Screen::height();
        }
    }
    RemoveGUI = true;
    if (global())
        if (loadingActivityIndicator* indicator = loadingActivityIndicator::find()) indicator->timeOut = true;
    co_await NextFrame{};
    co_await EndOfFrame{};
    if (anyLevelEnabled()) Screen::setResolution(width, height, true);
    co_await EndOfFrame{};
    GUIwidth = static_cast<float>(width);
    GUIheight = static_cast<float>(height);
    // Released last, so the scene appears at the new size. The operation stays in the slot, which
    // is why LoadLevel starts no further load in this run.
    if (std::shared_ptr<AsyncOperation> op = heldLoadOfThisRun()) op->setAllowSceneActivation(true);
}

void OptimizeScreen::onGui() {
    if (!showOptimize || RemoveGUI || !loadImage) return;
    // The smaller ratio makes the image fit both ways: 200 x 200 on 1080 x 1920 gives min(9.6,
    // 5.4) = 5.4.
    const float p = std::min(GUIheight / static_cast<float>(loadImage->height()),
                             GUIwidth / static_cast<float>(loadImage->width()));
    spinnerStep(rotAngle, savedTime);
    ui::GUI::setDepth(optimizeScreenGUIDepth);
    const Rect r = centredSpinnerRect(GUIwidth, GUIheight, p, *loadImage);
    if (backgroundTexture) ui::GUI::drawTexture(r, backgroundTexture);
    drawRotated(loadImage, r, rotAngle, GUIwidth, GUIheight);
}

}  // namespace cc
