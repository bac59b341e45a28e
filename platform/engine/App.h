#pragma once
// Application identity and state: platform, bundle identifier, version, data path, pause,
// focus, quit, the link opener hook and internet reachability.
#include <functional>
#include <string>

namespace cc {

enum class RuntimePlatform { Android, IPhonePlayer, WindowsPlayer, LinuxPlayer, OSXPlayer, WebGL, WSAPlayer, LinuxEditor };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
// How the system shows a link it was handed: beside the running app (a desktop browser), or in
// front of it, the app paused until the player comes back (a phone's store app or browser).
enum class LinkShown { BesideApp, PausesApp };

struct AppInfo {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool isEditor = false;
    std::string identifier = "com.velmora.coconutcup";
    std::string version = "1.0.0";
    std::string productName = "Coconut Cup";
    std::string companyName = "Velmora";
    std::string dataPath;  // the app's data directory (prefs, media cache)
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

class App {
public:
    static RuntimePlatform platform();
    static bool isEditor();
    static bool isMobilePlatform();
    static const std::string& identifier();
    static const std::string& version();
    static const std::string& productName();
    static const std::string& persistentDataPath();
    static NetworkReachability internetReachability();
    static bool isPaused();
    static bool isFocused();
    // Opens a link with the system (store page, web page); the installed hook decides how. The
    // answer says whether the app will be paused for it, so a caller waiting for the player to
    // come back knows whether that pause is coming.
    static LinkShown openURL(const std::string& url);
    // A platform binding installs its opener; `shown` says what opening a link does to the app.
    // Without a hook links are only logged and the app goes on.
    static void setOpenUrlHook(std::function<void(const std::string&)> hook, LinkShown shown = LinkShown::BesideApp);
    // Asks the engine to stop after this frame; quit callbacks run first.
    static void quit();
    static AppInfo& info();  // settable by the app start-up and by tests
};

}  // namespace cc
