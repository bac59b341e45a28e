#pragma once
// Scene loading by build index or name. A load takes effect at the end of the frame: every
// object of the old scene except the persistent ones is destroyed, the builder of the new
// scene runs (its objects' creation and enable callbacks with it), then the scene-loaded and
// active-scene-changed events fire. Background loads advance 0.3 per frame to 0.9, where a
// held load (allowSceneActivation false) waits; once allowed, it activates at the end of that
// frame and reports done.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cc {

class Component;
class SceneObject;

struct SceneEntry {
    int buildIndex = 0;
    std::string name;
    std::function<void()> build;  // creates the scene's objects
};

struct SceneInfo {
    int handle = 0;  // unique per load; 0 means none
    int buildIndex = -1;
    std::string name;
    bool isValid() const { return handle != 0; }
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    void setAllowSceneActivation(bool allow) { allow_ = allow; }
    int buildIndex() const { return buildIndex_; }

private:
    friend class SceneManagerState;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allow_ = true;
    int buildIndex_ = -1;
};

enum class LoadSceneMode { Single };
// How fast background loads advance: at Low a third as fast, so a load started while the
// player looks at something else takes little from the frame.
enum class ThreadPriority { Low, BelowNormal, Normal, High };

class Scenes {
public:
    static void setBuildSettings(std::vector<SceneEntry> entries);
    static const std::vector<SceneEntry>& buildSettings();
    static int sceneCountInBuildSettings();
    // Scene name of a build index ("" when outside the table).
    static std::string nameOfBuildIndex(int index);
    static int buildIndexOf(const std::string& name);

    // Out-of-range index or unknown name: an error line and nothing changes (false).
    static bool load(int buildIndex);
    static bool load(const std::string& name);
    // The app's first scene: built at once, inside the call, so that the first frame already
    // shows it instead of presenting an empty picture. Only before the engine's first frame;
    // after it, this is load().
    static bool loadBeforeFirstFrame(int buildIndex);
    static std::shared_ptr<AsyncOperation> loadAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> loadAsync(const std::string& name);
    // True from the call of a load until its scene is active.
    static bool isLoading();
    static ThreadPriority backgroundLoadingPriority();
    static void setBackgroundLoadingPriority(ThreadPriority p);

    static SceneInfo activeScene();
    // Moves a persistent root object back into the active scene: it dies with that scene again.
    static void moveObjectToActiveScene(SceneObject* obj);

    // Listeners run after the new scene's objects exist. Listeners with an owner are dropped
    // once the owner is gone.
    static int addSceneLoadedListener(std::function<void(const SceneInfo&)> fn, Component* owner = nullptr);
    static int addActiveSceneChangedListener(std::function<void(const SceneInfo& from, const SceneInfo& to)> fn,
                                             Component* owner = nullptr);
    static void removeListener(int id);
};

}  // namespace cc
