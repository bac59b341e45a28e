#pragma once
// App analytics: one event name, one parameter name and one text value per call. A phone build
// installs a binding for its analytics SDK; elsewhere the recorder keeps the events in memory
// and appends them as JSON lines to "analytics.jsonl" in the app's data directory.
#include <memory>
#include <string>
#include <vector>

namespace cc {

struct AnalyticsEvent {
    std::string name;
    std::string parameter;
    std::string value;
};

class AnalyticsProvider {
public:
    virtual ~AnalyticsProvider() = default;
    virtual void logEvent(const AnalyticsEvent& event) = 0;
};

class AnalyticsRecorder : public AnalyticsProvider {
public:
    void logEvent(const AnalyticsEvent& event) override;
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    int count(const std::string& name) const;
    // {"event":"...","parameter":"...","value":"..."}
    static std::string jsonLine(const AnalyticsEvent& event);

private:
    std::vector<AnalyticsEvent> events_;
};

class Analytics {
public:
    static void logEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void install(std::unique_ptr<AnalyticsProvider> provider);
    // The running engine's recorder; nullptr when a binding is installed.
    static AnalyticsRecorder* recorder();
};

}  // namespace cc
