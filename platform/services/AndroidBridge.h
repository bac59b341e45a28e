#pragma once
// The few calls the framework makes into the Android side through the Java bridge: the app's
// package name, the three-letter language code of the default locale ("java.util.Locale"
// getDefault().getISO3Language()) and starting an activity with an intent (the app's page in the
// system settings).
// A phone build installs a binding; elsewhere a stand-in records the intents it was given and
// can be told to fail, as a Java call may throw; its locale is the device's (Device::localeISO3).
#include <memory>
#include <string>
#include <vector>

namespace cc {

struct AndroidIntent {
    std::string action;
    std::string data;  // the address, e.g. "package:com.velmora.coconutcup"
    std::vector<std::string> categories;
    int flags = 0;
};

class AndroidBridgeProvider {
public:
    virtual ~AndroidBridgeProvider() = default;
    // Both return false where the Java side threw.
    virtual bool packageName(std::string& out) = 0;
    virtual bool iso3Language(std::string& out) = 0;
    virtual bool startActivity(const AndroidIntent& intent) = 0;
};

class AndroidBridgeStandIn : public AndroidBridgeProvider {
public:
    bool packageName(std::string& out) override;
    bool iso3Language(std::string& out) override;
    bool startActivity(const AndroidIntent& intent) override;
    const std::vector<AndroidIntent>& started() const { return started_; }
    bool failCalls = false;

private:
    std::vector<AndroidIntent> started_;
};

class AndroidBridge {
public:
    // Intent constants the framework uses.
    static constexpr const char* kApplicationDetailsSettings = "android.settings.APPLICATION_DETAILS_SETTINGS";
    static constexpr const char* kCategoryDefault = "android.intent.category.DEFAULT";
    static constexpr int kFlagActivityNewTask = 268435456;

    static bool packageName(std::string& out);
    static bool iso3Language(std::string& out);
    static bool startActivity(const AndroidIntent& intent);
    static void install(std::unique_ptr<AndroidBridgeProvider> provider);
    static AndroidBridgeStandIn* standIn();
};

}  // namespace cc
