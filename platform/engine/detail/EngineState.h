#pragma once
// The engine's internal state, shared by the engine's own source files only.
#include <array>
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"

namespace cc {

struct TimeState {
    double time = 0;           // scaled
    double unscaledTime = 0;
    double realtime = 0;       // real seconds since start-up
    double lastReal = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;  // exponentially smoothed deltaTime
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0;
    double accumulator = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double levelLoadTime = 0;
    int calendarYear = 0;  // the year Time::currentYear reports; 0: the wall clock's
    double wallClockAtStart = 0;  // seconds since the Unix epoch, taken at the first question
};

struct InputState {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> up{};
    bool backKeyUsed = false;  // the current back-key press has been acted on (Input::useBackKey)
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    struct TouchEvent {
        int finger;
        TouchPhase phase;
        Vector2 pos;
    };
    std::vector<KeyEvent> keyQueue;
    std::vector<TouchEvent> touchQueue;
    std::string textQueue;    // UTF-8 text typed since the last sample
    std::string inputString;  // the text typed in this frame
    std::vector<Touch> touches;
    Vector2 mouse{0};
    Vector2 pendingMouse{0};
    Vector3 acceleration{0, 0, -1};
    float axisH = 0, axisV = 0;
    std::optional<float> heldH, heldV;  // held by Input::holdAxis
    void sample(float unscaledDt);
};

// The engine's per-frame call lists, the index into EngineState::lists.
enum CallList { kFixedList = 0, kUpdateList = 1, kLateList = 2, kGuiList = 3, kCallListCount = 4 };

// One list per per-frame callback, kept in execution order; removed entries are nulled and
// compacted after the pass so the list can change while it is walked.
struct DispatchList {
    std::vector<Component*> items;
    bool hasHoles = false;
};

struct RoutineWait {
    std::shared_ptr<RoutineControl> ctl;
    std::coroutine_handle<> handle;
    detail::WaitKind kind;
    double start;
    double amount;
    int64_t frame;
    std::function<bool()> until;
};

struct Listener {
    int id;
    Ref<Component> owner;
    bool hasOwner;
    std::function<void(const SceneInfo&)> loaded;
    std::function<void(const SceneInfo&, const SceneInfo&)> changed;
};

struct PendingLoad {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op;  // null for an immediate load
};

class SceneManagerState {
public:
    std::vector<SceneEntry> buildSettings;
    SceneInfo active;
    int nextHandle = 1;
    std::vector<PendingLoad> immediate;
    std::vector<PendingLoad> background;  // the first one is in progress
    ThreadPriority backgroundPriority = ThreadPriority::Normal;
    std::vector<Listener> listeners;
    int nextListenerId = 1;
    int building = 0;  // handle of the scene whose builder runs now, 0 outside a build

    static void setProgress(AsyncOperation& op, float p) { op.progress_ = p; }
    static void setDone(AsyncOperation& op) {
        op.progress_ = 1.0f;
        op.done_ = true;
    }
    static void setIndex(AsyncOperation& op, int i) { op.buildIndex_ = i; }
};

struct DelayedDestroy {
    Ref<Object> target;
    double at;
};

struct EngineState {
    Engine* engine = nullptr;
    std::unique_ptr<Backend> backend;
    TimeState time;
    AppInfo app;
    bool paused = false;
    bool focused = true;
    std::function<void(const std::string&)> openUrlHook;
    LinkShown openUrlShown = LinkShown::BesideApp;
    DeviceInfo device;
    ScreenState screen;
    InputState input;
    PrefsStore prefs;
    SceneManagerState scenes;
    std::string assetRoot;
    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>>> assetCaches;
    std::vector<std::string> missingReported;

    // Every object, in creation order; destroyed ones are nulled and compacted at frame end.
    std::vector<std::unique_ptr<SceneObject>> objects;
    bool objectsHaveHoles = false;
    uint64_t nextSeq = 1;
    std::array<DispatchList, kCallListCount> lists;  // by CallList
    std::vector<Component*> startQueue;
    std::vector<DelayedDestroy> destroyQueue;
    std::vector<SceneObject*> destroyedObjects;  // waiting to be freed at frame end
    std::vector<std::unique_ptr<Component>> destroyedComponents;

    std::vector<RoutineWait> frameWaits, endWaits, fixedWaits;

    std::vector<EngineSystem*> systems;
    std::function<void()> guiRunner;
    GuiPass guiPass = GuiPass::None;
    int64_t guiPassCount = 0;
    Component* guiComponent = nullptr;  // whose onGui runs now

    bool quit = false;
    bool quitDispatched = false;  // onAppQuit has run
    int exitCode = 0;
};

namespace engine_detail {
EngineState& state();  // of the current engine
void processSceneLoads();
}  // namespace engine_detail

// The privileged operations on objects and components, used by the engine's own files.
class SceneGraph {
public:
    static void activateComponent(Component* c);    // create (once) and enable
    static void deactivateComponent(Component* c);  // disable
    static void registerForStart(Component* c);
    // The bit a component's flags carry once it has shown it leaves that list's callback at the
    // default (it then stays off the list).
    static constexpr uint32_t skipFlag(CallList list) {
        constexpr uint32_t bits[kCallListCount] = {Component::kNoFixedUpdate, Component::kNoUpdate,
                                                   Component::kNoLateUpdate, Component::kNoGui};
        return bits[list];
    }
    static void addToLists(Component* c);
    static void removeFromLists(Component* c);
    static void destroyComponentNow(Component* c);
    static void destroyObjectNow(SceneObject* o);
    static void runStarts();
    static void forgetStart(Component* c);
    static void processDestroys();
    static void compactObjects();
    static void compactList(int which);
    static void setSceneHandle(SceneObject& root, int handle);
    static SceneObject* createInactive(std::string name, int handle);
    static void setActiveSelfQuiet(SceneObject& o, bool active);
    static void copyPose(Transform& dst, const Transform& src);
    static void linkParent(Transform& child, Transform& parent);
    static Component* cloneComponentInto(const Component& src, SceneObject& dst);
    static void activateTree(SceneObject& root);
    static void destroyScene(int handle);
    static void dispatchAppEvent(const std::function<void(Component&)>& fn);
    static uint32_t& flags(Component& c);
    static bool started(const Component& c);
};

}  // namespace cc
