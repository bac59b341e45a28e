#pragma once
// The screen optimizer (on "Optimize Screen Resolution"). In the first scene it measures the
// smoothed frame time under load, decides on one of four reduction levels and a quality preset,
// loads the next scene in the background while the pre-ad shows and, when the pre-ad is left,
// switches the resolution before letting that scene appear. The decision lives in the global
// object; every later scene holding an optimizer re-applies it at creation, and the ad scenes
// get the unreduced size back.
//
// The background load the optimizer starts is one per run of the app (per global object): in
// the post-ad it counts as started, while the fresh start after a consent withdrawal loads
// again.
#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace cc {

class AsyncOperation;
class GlobalVariables;
class SceneObject;
class Texture2D;

// What the optimizer asks of the pre-ad on "PreAd": the scene that follows it.
class PreAdNextScene {
public:
    virtual ~PreAdNextScene() = default;
    virtual int nextSceneIndex() const = 0;
};

class OptimizeScreen : public Component {
public:
    SceneObject* GlobalVariables = nullptr;  // read by nothing
    bool optimizeAppSlow = false;
    int myOriginalWidth = 0, myOriginalHeight = 0;
    bool resetToOriginalResolution = false;

    // --- quality presets by processor count ---
    bool androidLowActive = false;
    int androidLowProcessors = 2;
    std::string androidLowQualitySettingName = "Fastest";
    bool androidMiddleActive = false;
    int androidMiddleProcessors = 4;
    std::string androidMiddleQualitySettingName = "Simple";
    bool androidHighActive = false;
    std::string androidHighQualitySettingName = "Good";

    // --- reduction levels: smoothed frame time thresholds (s) and dividers ---
    bool activateLevel1 = true, activateLevel2 = true, activateLevel3 = true, activateLevel4 = true;
    float level1MemoryUnder = 100, level2MemoryUnder = 80, level3MemoryUnder = 60, level4MemoryUnder = 50;
    float level1DeltaTime = 0.04f, level2DeltaTime = 0.05f, level3DeltaTime = 0.06f, level4DeltaTime = 0.07f;
    float level1ResolutionDivider = 1.5f, level2ResolutionDivider = 2, level3ResolutionDivider = 2,
          level4ResolutionDivider = 2.5f;
    float level1DeltaTime_IOS = 0.04f, level2DeltaTime_IOS = 0.05f, level3DeltaTime_IOS = 0.06f,
          level4DeltaTime_IOS = 0.07f;
    float level1ResolutionDivider_IOS = 1.1f, level2ResolutionDivider_IOS = 1.2f, level3ResolutionDivider_IOS = 1.3f,
          level4ResolutionDivider_IOS = 1.5f;
    float level1DeltaTime_WP8 = 0.04f, level2DeltaTime_WP8 = 0.05f, level3DeltaTime_WP8 = 0.06f,
          level4DeltaTime_WP8 = 0.07f;
    float level1ResolutionDivider_WP8 = 1.1f, level2ResolutionDivider_WP8 = 1.2f, level3ResolutionDivider_WP8 = 1.3f,
          level4ResolutionDivider_WP8 = 1.5f;
    bool testSlowVersionLevel1 = false, testSlowVersionLevel2 = false, testSlowVersionLevel3 = false,
         testSlowVersionLevel4 = false;

    // --- the optimizer's own spinner ---
    bool debugShowSpeed = false;
    bool showOptimize = false;
    int optimizeScreenGUIDepth = -10000000;
    std::shared_ptr<Texture2D> backgroundTexture, loadImage;
    float rotAngle = 0, savedTime = 0, myProportion = 0;
    float GUIwidth = 0, GUIheight = 0;

    // --- decision and loading state ---
    int calculatedWidth = 0, calculatedHeight = 0;
    int levelNumber = 0;  // scene to load next; <= 0: the active scene again
    bool RemoveGUI = false;
    bool isloading = false;

    void onCreate() override;
    void onGui() override;

    void calculateOptimization();
    void LoadLevel(int level);
    void LoadLevelAndOptimize(int level);
    Routine LoadLevelAndOptimizeNoNetwork(int level);
    void optimizeScreenResolutionNow();
    Routine StartSceneAfterWait(int width, int height, bool doNotSave);

    // The optimizer of the scene, or nullptr.
    static OptimizeScreen* find();
    // The background load started in this run, or nullptr.
    static std::shared_ptr<AsyncOperation> heldLoad();

private:
    struct Level {
        bool active;
        float threshold;
        float divider;
        bool test;
    };
    std::array<Level, 4> levels() const;
    bool anyTestFlag() const;
    bool anyLevelEnabled() const;
    bool exceedsSomeLevel(float dt) const;
    // The highest level that applies to dt, as (divider, found).
    float chosenDivider(float dt) const;
    void markSlow();
    void selectQualityPreset();
    void startBackgroundLoad();
    void loadDirectlyOnce();
    float decidedDivider_ = 0;
};

// The unreduced size turned to the screen's current orientation (0 x 0 when unknown).
struct ScreenSize {
    int width = 0, height = 0;
};
ScreenSize orientedOriginalSize(const GlobalVariables& g);

}  // namespace cc
