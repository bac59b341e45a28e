/*
 * Gives lifecycle tests an ordered text log to assert on. Recorder turns callbacks into
 * "label:event" strings and appends them to a Journal that it points to but does not own. Several
 * recorders can therefore interleave in one list, and the journal has to outlive them all.
 */
#pragma once
// A component that writes every lifecycle callback it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc::test {

struct Journal {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
    // Finds the first occurrence only; -1 means the event was not journalled.
    int indexOf(const std::string& e) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == e) return static_cast<int>(i);
        return -1;
    }
    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
};

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string label;
    // Clearing this drops the per-frame events (fixed, update, late, gui), so a test that steps
    // many frames keeps a short journal.
    bool recordFrames = true;
    Recorder() = default;
    Recorder(Journal& j, std::string l) : journal(&j), label(std::move(l)) {}
    void onCreate() override { log("create"); }
    void onEnable() override { log("enable"); }
    void onStart() override { log("start"); }
    void onFixedUpdate() override { if (recordFrames) log("fixed"); }
    void onUpdate() override { if (recordFrames) log("update"); }
    void onLateUpdate() override { if (recordFrames) log("late"); }
    void onGui() override { if (recordFrames) log("gui"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
    void onAppPause(bool p) override { log(p ? "pause" : "resume"); }
    void onAppQuit() override { log("quit"); }
    void log(const std::string& what) {
        if (journal) journal->add(label + ":" + what);
    }
};

}  // namespace cc::test
