/*
 * Keeps a network status and two times in an engine slot, and refreshes the status from the
 * platform when VMOnline is called at or after the recheck time. VMOffline moves the other time
 * and leaves the cached status alone.
 */
#include "framework/core/VMNetwork.h"

#include "platform/core/Slots.h"
#include "platform/engine/App.h"
#include "platform/engine/Time.h"

namespace cc {

namespace {
struct NetworkStatus {
    bool status = true;
    float timeRecheck = 0.0f;
    float time = 0.0f;
};
NetworkStatus& state() { return Slots::current().get<NetworkStatus>(); }
}  // namespace

bool& VMNetwork::VMNetworkStatus() { return state().status; }
float& VMNetwork::VMNetworkTimeRecheck() { return state().timeRecheck; }
float& VMNetwork::VMNetworkTime() { return state().time; }

bool VMNetwork::VMOnline() {
    NetworkStatus& s = state();
    float now = Time::realtimeSinceStartup();
    // ">=" so that the very first call (at time 0) asks too.
    if (now >= s.timeRecheck) {
        s.status = App::internetReachability() != NetworkReachability::NotReachable;
        // A check at 12 s holds its answer until 17 s, so a change of connection can show up to 5
        // s late.
        s.timeRecheck = now + 5.0f;
    }
    return s.status;
}

void VMNetwork::VMOffline() {
    NetworkStatus& s = state();
    float until = Time::realtimeSinceStartup() + 30.0f;
    if (s.time < until) s.time = until;
}

}  // namespace cc
