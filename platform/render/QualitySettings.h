#pragma once
// Quality presets ("Fastest" .. "Fantastic") and the settings they carry. The renderer reads
// shadows, shadow distance and resolution, anti-aliasing and vsync from here.
#include <string>
#include <vector>

namespace cc {

enum class ShadowQuality { Disable, HardOnly, All };

struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    int shadowResolution = 2048;  // shadow map size in texels
    float shadowDistance = 60.0f;
    int antiAliasing = 0;
    int pixelLightCount = 1;
    int vSyncCount = 1;
    float lodBias = 1.0f;
};

class QualitySettings {
public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int getQualityLevel();
    // Out-of-range levels are clamped (logged).
    static void setQualityLevel(int level, bool applyExpensiveChanges = true);
    static const QualityLevel& current();

    static ShadowQuality shadows();
    static void setShadows(ShadowQuality q);
    static float shadowDistance();
    static void setShadowDistance(float d);
    static int antiAliasing();
    static void setAntiAliasing(int samples);
    static int vSyncCount();
    static void setVSyncCount(int n);
};

}  // namespace cc
