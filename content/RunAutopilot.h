#pragma once
// The bot of the hover race (--autopilot in "monstertruck_hover_race"): it presses Play, steers
// the truck towards the free lane ahead (the one whose way is clear furthest, reachable without
// meeting anything on the way across, rings welcome), takes the first continue on offer (a later
// one, from a life ring, it declines through the menu button), and when the run is over prints
//   run <n>: distance=<d>m record=<r>m credits=<c> total=<t> continues=<k>
// and quits with code 0. It plays through the same buttons a child would press; with the same
// seed and a fresh data directory the line is the same on every run.
#include "platform/engine/Component.h"

namespace cc::content {

void setRunAutopilotEnabled(bool on);
bool runAutopilotEnabled();

class RunAutopilot : public Component {
public:
    // Quit the app after printing the line (off: play another run, for long benchmarks).
    bool quitWhenDone = true;
    int runsReported = 0;

    void onUpdate() override;

private:
    void steer();
    bool press(const char* path);
    float freeAhead(float dx, float reach, uint32_t mask) const;
    void report(int credits);
    void afterRun();  // ready for the next run
    int continuesTaken_ = 0;
    bool continuePressed_ = false;
    Ref<Component> lastPowerup_;
    int reportedRun_ = 0;  // the run whose line was printed
    bool restartPressed_ = false;
    float waited_ = 0.0f;
};

}  // namespace cc::content
