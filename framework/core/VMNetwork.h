#pragma once
// The cached online check: the platform is asked at most once every 5 seconds of real time.
namespace cc {

class VMNetwork {
public:
    static bool VMOnline();
    // Records that the device looked offline (VMNetworkTime moves to now + 30 s unless later).
    static void VMOffline();

    // The process-wide statics (engine slot).
    static bool& VMNetworkStatus();
    static float& VMNetworkTimeRecheck();
    static float& VMNetworkTime();
};

}  // namespace cc
