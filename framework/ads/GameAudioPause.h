#pragma once
// The global pause of all game audio while a full-screen ad runs. Kept here until the audio
// facility offers its own global pause; then these forward to it.
namespace cc {

struct GameAudioPause {
    static void set(bool paused);
    static bool paused();
};

}  // namespace cc
