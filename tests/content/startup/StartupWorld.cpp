/*
 * Runs the app on a headless engine against a local server and lets a test drive it frame by
 * frame. The constructor points the network settings at the shared server, prepares the start and
 * loads the first scene; after that time moves on only when a test pumps. The waiting helpers and
 * the two tap helpers go through pump(), which stops stepping once the app has asked to quit.
 * Scene loads are collected by a listener, so a test can check their order and number afterwards.
 */
#include "StartupWorld.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "content/BuildSettings.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/ServerSettings.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/UiElements.h"

namespace cc::test {

// Started on first use and deliberately not deleted, so it serves all worlds until the process
// ends. If the start fails, the test in progress is marked as failed and the server object is
// still returned.
maker::MakerServer& startupServer() {
    static maker::MakerServer* server = [] {
        auto* s = new maker::MakerServer();
        if (!s->start()) ADD_FAILURE() << "the local maker server did not start";
        return s;
    }();
    return *server;
}

DataDir::DataDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string of its own.
    std::string tmpl = (std::filesystem::temp_directory_path() / "cc-startup-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
}
DataDir::~DataDir() {
    // With an error code the removal reports a failure instead of throwing, which a destructor
    // must not do.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

StartupWorld::StartupWorld(StartupOptions o) {
    EngineConfig config;
    config.devicePreset = o.devicePreset;
    config.dataDir = o.dataDir;
    config.frameTime = o.frameTime;
    config.systemLanguage = o.language;
    config.localeISO3 = o.locale;
    h_ = std::make_unique<Harness>(config);
    // 0 means no year was asked for and leaves the clock alone.
    if (o.calendarYear) h_->setCurrentYear(o.calendarYear);
    maker::MakerServer& s = startupServer();
    ServerSettings::get().useServer(s.httpsBaseUrl());
    ServerSettings::get().oldTlsHost = urlAuthority(s.httpsAltBaseUrl());
    WebRequest::setCaFile(s.caFile());
    if (o.offline) h_->setReachability(NetworkReachability::NotReachable);
    content::installBuildSettings();
    // Registered before the load below; otherwise the first scene would be missing from
    // scenesLoaded().
    Scenes::addSceneLoadedListener([this](const SceneInfo& info) { loaded_.push_back(info.buildIndex); });
    content::prepareAppStart({o.edition, o.birthYear, o.preAdSettings}, o.firstScene);
    Scenes::load(o.firstScene);
    h_->step();
}

StartupWorld::~StartupWorld() = default;

// Waits for the network only while a request is active, so offline runs are not slowed down. It
// returns early on quit, so fewer frames than asked for may run.
void StartupWorld::pump(int frames) {
    for (int i = 0; i < frames && !quit(); ++i) {
        if (WebRequest::activeCount() > 0) WebRequest::waitForActivity(5);
        h_->step();
    }
}

bool StartupWorld::runUntilScene(int index, int maxFrames) {
    for (int i = 0; i < maxFrames && !quit(); ++i) {
        // Tested before pumping, so a scene that is already active costs no frame.
        if (Scenes::activeScene().buildIndex == index && !Scenes::isLoading()) return true;
        pump();
    }
    return Scenes::activeScene().buildIndex == index;
}

bool StartupWorld::runUntilPictureShows(int maxFrames) {
    for (int i = 0; i < maxFrames && !quit(); ++i) {
        // Looked up anew on each round, because a scene change during a frame can replace the
        // pre-ad object.
        CallJavaBridge* p = preAd();
        if (p && p->preadAlreadyShown && p->phase() == CallJavaBridge::Phase::Showing) return true;
        pump();
    }
    return false;
}

void StartupWorld::tapGui(const Rect& r) {
    // From a top-left to a bottom-left origin: on a screen 720 high, a rectangle with y 10 and
    // height 20 has its centre at 20 from the top, which is 700 from the bottom.
    const Vector2 centre(r.x + r.width / 2, static_cast<float>(Screen::height()) - (r.y + r.height / 2));
    h_->tap(centre);
    pump();
}

bool StartupWorld::tapElement(const std::string& name) {
    const std::optional<Vector2> centre = ui::uiElementCentre(name);
    if (!centre) return false;
    h_->tap(Vector2(centre->x, static_cast<float>(Screen::height()) - centre->y));
    pump();
    return true;
}

bool StartupWorld::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !quit(); ++i) {
        if (done()) return true;
        pump();
    }
    // Asked once more, so a condition that comes true in the very last frame still counts.
    return done();
}

CallJavaBridge* StartupWorld::preAd() const {
    SceneObject* o = SceneObject::find(kPreAdObjectName);
    return o ? o->getComponent<CallJavaBridge>() : nullptr;
}

std::vector<std::string> StartupWorld::cachedFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    // If the folder does not exist yet, the error code makes this an empty range instead of an
    // exception, and the result is an empty list.
    for (const auto& e : std::filesystem::directory_iterator(h_->dataDir() + "/vm_sys_media/pp", ec))
        out.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to be comparable with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

int StartupWorld::exitCode() const { return h_->engine().exitCode(); }
bool StartupWorld::quit() const { return h_->engine().quitRequested(); }

}  // namespace cc::test
