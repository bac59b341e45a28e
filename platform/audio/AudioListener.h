#pragma once
// The ears of the scene. Its class-level volume scales every sound, and its global pause
// holds every source (clocks and output) until it is lifted, as during an ad or a phone call.
#include "platform/engine/Component.h"

namespace cc {

class AudioListener : public Component {
public:
    static float volume();
    static void setVolume(float v);  // 0..1
    static bool pause();
    static void setPause(bool paused);
};

}  // namespace cc
