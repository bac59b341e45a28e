/*
 * Passes analytics events to one provider held in the current Slots. If none is installed when it
 * is first needed, a recorder is created, which keeps events in memory and, while an engine is
 * running, appends them as JSON lines to a file in the persistent data folder.
 */
#include "platform/services/Analytics.h"

#include <cstdio>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/App.h"
#include "platform/engine/Engine.h"

namespace cc {

namespace {
struct AnalyticsService {
    std::unique_ptr<AnalyticsProvider> provider;
    AnalyticsProvider& get() {
        if (!provider) provider = std::make_unique<AnalyticsRecorder>();
        return *provider;
    }
};
AnalyticsService& service() { return Slots::current().get<AnalyticsService>(); }

std::string escape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}
}  // namespace

std::string AnalyticsRecorder::jsonLine(const AnalyticsEvent& e) {
    return "{\"event\":\"" + escape(e.name) + "\",\"parameter\":\"" + escape(e.parameter) + "\",\"value\":\"" +
           escape(e.value) + "\"}";
}

void AnalyticsRecorder::logEvent(const AnalyticsEvent& event) {
    // Recorded before the early returns, so count() sees the event even when nothing can be
    // written.
    events_.push_back(event);
    if (!Engine::current()) return;
    const std::string& dir = App::persistentDataPath();
    if (dir.empty()) return;
    std::ofstream out(dir + "/analytics.jsonl", std::ios::app);
    if (out) out << jsonLine(event) << '\n';
    else Log::warning("Analytics: cannot append to " + dir + "/analytics.jsonl");
}

int AnalyticsRecorder::count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events_) n += e.name == name;
    return n;
}

void Analytics::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    service().get().logEvent({name, parameter, value});
}
// Destroys the previous provider, so a pointer from recorder() must not be kept across this call.
// Installing null brings back a fresh recorder on next use.
void Analytics::install(std::unique_ptr<AnalyticsProvider> provider) { service().provider = std::move(provider); }
// Null when the installed provider is not a recorder.
AnalyticsRecorder* Analytics::recorder() { return dynamic_cast<AnalyticsRecorder*>(&service().get()); }

}  // namespace cc
