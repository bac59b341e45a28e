#pragma once
// The app from its first scene, for tests: the real build table and scene 0 on a headless
// engine, talking over loopback to a local maker server, with helpers to tap what the player
// sees and to wait for a scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/AppStart.h"
#include "framework/preads/CallJavaBridge.h"
#include "platform/engine/Harness.h"
#include "tools/makerserver/MakerServer.h"

namespace cc::test {

maker::MakerServer& startupServer();

// A data directory that outlives one run of the app, for starting it twice on the same data.
struct DataDir {
    std::string path;
    DataDir();
    ~DataDir();
};

struct StartupOptions {
    content::Edition edition = content::Edition::Normal;
    int birthYear = 0;
    std::string devicePreset = "desktop";
    std::string dataDir;  // empty: a fresh one; give one to start the app twice on the same data
    bool offline = false;
    int firstScene = 0;
    double frameTime = 1.0 / 60.0;
    int calendarYear = 0;  // the year the device's clock shows (0: the wall clock's)
    std::string language;  // the device's system language (empty: the preset's)
    std::string locale;    // the locale's three-letter code (empty: the preset's)
    std::function<void(CallJavaBridge&)> preAdSettings;  // scene settings of the pre-ad
};

class StartupWorld {
public:
    explicit StartupWorld(StartupOptions options = {});
    ~StartupWorld();

    Harness& harness() { return *h_; }
    // Frames that also wait briefly for the network, so loopback answers arrive in time.
    void pump(int frames = 1);
    // Pumps until the active scene has this index; false after maxFrames.
    bool runUntilScene(int index, int maxFrames = 1200);
    // Pumps until the pre-ad draws its picture; false after maxFrames.
    bool runUntilPictureShows(int maxFrames = 1200);
    // A finger on a point of the screen given in GUI pixels (top-left origin), down and up.
    void tapGui(const Rect& r);
    // A finger on the centre of the front-most active UI element of that name; false when none.
    bool tapElement(const std::string& name);
    // Pumps until `done` holds; false after maxFrames.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 1200);

    CallJavaBridge* preAd() const;
    std::vector<int> scenesLoaded() const { return loaded_; }
    // Pictures kept in the pre-ad cache folder.
    std::vector<std::string> cachedFiles() const;
    int exitCode() const;
    bool quit() const;

private:
    std::unique_ptr<Harness> h_;
    std::vector<int> loaded_;
};

}  // namespace cc::test
