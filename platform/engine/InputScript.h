#pragma once
// Scripted input by frame, for tests, bots and command-line checks, and the recorder that writes
// the same text from a windowed session. One event per line, `#` starts a comment:
//
//   120 key Up down            keys as the window spells them: Up Down Left Right Escape Space
//   300 key Up up              Return Tab Backspace Delete Home End, letters A-Z, digits 0-9,
//                              F1-F5 F11 F12
//   400 tap 640 360            a touch (and mouse click) at screen pixels, origin top-left
//   410 tap Next               the centre of the front-most active UI element of that name
//   420 text Hello there\n      typed text, as the platform's text input delivers it ("\n" a line
//                              break, "\s" a space, "\\" a backslash)
//   500 axis Horizontal 0.5    holds the axis (-1..1) until the next axis line for it
//   600 tilt 0.3 0 -1          the accelerometer reading
//
// Frame 1 is the engine's first frame. Events of frame N are queued as frame N begins, so the
// frame's input sample sees them (the physics steps of that frame ran on the previous sample).
// A tap is down in its frame and up in the next. A named tap needs a locator (the UI toolkit
// provides one); one that finds nothing stops the run with exit code 2 and an error line.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace cc {

// The name the window gives a key ("Up", "Space", "A"), empty for keys without one.
std::string_view keyName(KeyCode k);
// KeyCode::None for an unknown name; letters in either case.
KeyCode keyFromName(std::string_view name);

struct InputScriptEvent {
    enum class Kind { Key, TapAt, TapNamed, Text, Axis, Tilt };
    int64_t frame = 0;
    Kind kind = Kind::Key;
    int line = 0;  // in the script text, for messages
    KeyCode key = KeyCode::None;
    bool down = false;
    Vector2 point{0.0f};  // TapAt: screen pixels, origin top-left
    std::string name;     // TapNamed: the element; Axis: the axis; Text: the typed text
    float value = 0.0f;   // Axis
    Vector3 tilt{0.0f};
};

struct InputScript {
    std::vector<InputScriptEvent> events;  // in frame order (lines of one frame keep their order)

    // Parses the text; on a malformed line returns nothing and sets `error` to
    // "line <n>: <what is wrong>: <the line>".
    static std::optional<InputScript> parse(std::string_view text, std::string& error);
    // Reads and parses a file (at most kMaxFileBytes).
    static std::optional<InputScript> load(const std::string& path, std::string& error);
    static constexpr size_t kMaxFileBytes = 16u << 20;
};

// Feeds a script into the engine's input, frame by frame. Register with Engine::addSystem and
// keep it alive while the engine runs (its destructor unregisters it).
class InputScriptPlayer : public EngineSystem {
public:
    // Centre of the front-most active UI element of that name, in screen pixels (top-left origin).
    using Locator = std::function<std::optional<Vector2>(const std::string& name)>;

    InputScriptPlayer(Engine& engine, InputScript script, Locator locator = {});
    ~InputScriptPlayer() override;
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Every event has been played.
    bool finished() const { return next_ >= script_.events.size(); }
    // Set when a named tap found nothing (the run was asked to quit with exit code 2).
    const std::string& error() const { return error_; }

    void onFrameBegin() override;

private:
    void play(const InputScriptEvent& e);
    void tapAt(Vector2 topLeftPixels);

    Engine& engine_;
    InputScript script_;
    Locator locator_;
    size_t next_ = 0;
    std::vector<Vector2> releases_;  // taps to lift this frame (input pixels)
    std::string error_;
};

// Writes input of a windowed session in the script format; the backend reports what it queues.
class InputScriptRecorder {
public:
    // Opens (truncates) the file; check ok().
    explicit InputScriptRecorder(const std::string& path);
    ~InputScriptRecorder();
    InputScriptRecorder(const InputScriptRecorder&) = delete;
    InputScriptRecorder& operator=(const InputScriptRecorder&) = delete;
    bool ok() const { return file_ != nullptr && !failed_; }

    // `frame` is the frame whose input sample will see the event.
    void key(int64_t frame, KeyCode k, bool down);
    void tap(int64_t frame, Vector2 topLeftPixels);
    void tilt(int64_t frame, const Vector3& a);
    // Typed text, escaped as a script line reads it back.
    void text(int64_t frame, const std::string& utf8);

private:
    void line(const std::string& text);
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace cc
