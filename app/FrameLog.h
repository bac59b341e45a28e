#pragma once
// --frame-log: what a player sees of start-up, one line per presented frame:
//   frame <n> clock_us=<steady clock when it was presented> cpu_us=<main thread's CPU time>
//         scene=<build index drawn> black=<0|1|?>
// after a first line "frame-log main clock_us=<steady clock when main began>". The steady clock
// is the system's monotonic one, so a launcher can subtract the moment it started the process.
// A frame is read back and judged only until the scene it shows has had a drawn (not black)
// frame; later frames print "?", so the log costs nothing once the screen is up.
#include <cstdint>

#include "platform/engine/Engine.h"

namespace cc {
class DesktopBackend;
struct PresentedFrame;
}

namespace cc::app {

class FrameLog : public EngineSystem {
public:
    // Prints the first line; attach() then follows the window's frames.
    FrameLog();
    void attach(DesktopBackend& window);
    void onRender() override;

private:
    void presented(const PresentedFrame& frame);

    DesktopBackend* window_ = nullptr;
    int sceneRendered_ = -1;  // the scene the frame being presented drew
    int sceneShownDrawn_ = -2;  // the last scene that has had a drawn frame on screen
};

}  // namespace cc::app
