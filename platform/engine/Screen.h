#pragma once
// Screen size, dpi, orientation and resolution. Rotating between portrait and landscape swaps
// width and height; a resolution set reads back at once.
namespace cc {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct ScreenState {
    int width = 1280;
    int height = 720;
    int nativeWidth = 1280;  // the display's own size (what currentResolution reports)
    int nativeHeight = 720;
    float dpi = 96;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    ScreenOrientation deviceOrientation = ScreenOrientation::LandscapeLeft;
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    int sleepTimeout = -2;  // SystemSetting
};

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    static int currentResolutionWidth();
    static int currentResolutionHeight();
    static void setResolution(int width, int height, bool fullScreen);
    static ScreenOrientation orientation();
    // Setting AutoRotation lets the device orientation decide (within the autorotate flags).
    static void setOrientation(ScreenOrientation o);
    static bool autorotateToPortrait();
    static bool autorotateToPortraitUpsideDown();
    static bool autorotateToLandscapeLeft();
    static bool autorotateToLandscapeRight();
    static void setAutorotateToPortrait(bool v);
    static void setAutorotateToPortraitUpsideDown(bool v);
    static void setAutorotateToLandscapeLeft(bool v);
    static void setAutorotateToLandscapeRight(bool v);
    static int sleepTimeout();
    static void setSleepTimeout(int v);
    static ScreenState& state();  // backends and tests
};

}  // namespace cc
