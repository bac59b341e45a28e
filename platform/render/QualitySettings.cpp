/*
 * Holds the quality presets and the settings in force, kept in the current Slots. Choosing a level
 * copies its preset into a working copy, which the getters read and the setters change. The
 * presets themselves stay untouched, so choosing a level again discards individual changes: at
 * "Good", a shadow distance set to 100 returns to 40.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"

namespace cc {

namespace {
// Position is the level number, so reordering rows changes what stored or passed levels mean.
std::vector<QualityLevel> presets() {
    // name, shadows, shadow map size, shadow distance, anti-aliasing, pixel lights, vsync, lod bias
    return {
        {"Fastest", ShadowQuality::Disable, 512, 15, 0, 0, 0, 0.3f},
        {"Fast", ShadowQuality::Disable, 512, 20, 0, 0, 0, 0.4f},
        {"Simple", ShadowQuality::HardOnly, 1024, 20, 0, 1, 1, 0.7f},
        {"Good", ShadowQuality::All, 1024, 40, 0, 2, 1, 1.0f},
        {"Beautiful", ShadowQuality::All, 2048, 70, 2, 3, 1, 1.5f},
        {"Fantastic", ShadowQuality::All, 2048, 150, 4, 4, 1, 2.0f},
    };
}

struct QualityState {
    std::vector<QualityLevel> levels = presets();
    // Must match the index used for current below; 3 is "Good".
    int level = 3;
    QualityLevel current = presets()[3];
};

QualityState& qs() { return Slots::current().get<QualityState>(); }
}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() { return qs().levels; }

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : qs().levels) out.push_back(l.name);
    return out;
}

int QualitySettings::getQualityLevel() { return qs().level; }

void QualitySettings::setQualityLevel(int level, bool) {
    auto& s = qs();
    // With six presets, 9 becomes 5 and -2 becomes 0. The list must not be empty, or the upper
    // bound would fall below the lower.
    int clamped = std::clamp(level, 0, static_cast<int>(s.levels.size()) - 1);
    if (clamped != level) Log::warning("Quality level " + std::to_string(level) + " does not exist; using " + std::to_string(clamped));
    s.level = clamped;
    s.current = s.levels[static_cast<size_t>(clamped)];
}

const QualityLevel& QualitySettings::current() { return qs().current; }
ShadowQuality QualitySettings::shadows() { return qs().current.shadows; }
// Changes the working copy only, so getQualityLevel() still reports the chosen preset.
void QualitySettings::setShadows(ShadowQuality q) { qs().current.shadows = q; }
float QualitySettings::shadowDistance() { return qs().current.shadowDistance; }
void QualitySettings::setShadowDistance(float d) { qs().current.shadowDistance = std::max(0.0f, d); }
int QualitySettings::antiAliasing() { return qs().current.antiAliasing; }
void QualitySettings::setAntiAliasing(int samples) { qs().current.antiAliasing = std::max(0, samples); }
int QualitySettings::vSyncCount() { return qs().current.vSyncCount; }
// Limits the count to 0..4: 7 becomes 4.
void QualitySettings::setVSyncCount(int n) { qs().current.vSyncCount = std::clamp(n, 0, 4); }

}  // namespace cc
