#pragma once
// The ears of the scene. Its class-level volume scales every sound, and its global pause
// holds every source (clocks and output) until it is lifted, as during an ad or a phone call.
// Several owners may hold the pause at once (an ad and a phone call): the sound comes back only
// when the last one lets go, so a call that ends during an ad leaves the ad's silence alone.
#include <string_view>

#include "platform/engine/Component.h"

namespace cc {

class AudioListener : public Component {
public:
    static float volume();
    static void setVolume(float v);  // 0..1
    static bool pause();
    // The pause of the anonymous owner (the ad player).
    static void setPause(bool paused);
    // The pause held by `owner` ("call", ...).
    static void setPause(std::string_view owner, bool paused);
};

}  // namespace cc
