/*
 * Turns script text into input events, plays them into the engine and writes the same format back
 * out. Parsing cuts the text into lines, fills one event from each and sorts them by frame; the
 * player registers itself as an engine system and, as each frame begins, queues the events that
 * have come due. The recorder runs the other way and shares the key names and escapes with the
 * parser, so a change to either side of the format needs its counterpart changed too.
 */
#include "platform/engine/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace cc {

namespace {

struct KeyNameEntry {
    KeyCode key;
    std::string_view name;
};
// Serves both lookup directions, so a key added here can be both recorded and parsed. The array
// size has to grow with the list; letters and digits are worked out from the enum instead.
constexpr std::array<KeyNameEntry, 19> kNamedKeys{{
    {KeyCode::UpArrow, "Up"},         {KeyCode::DownArrow, "Down"},   {KeyCode::LeftArrow, "Left"},
    {KeyCode::RightArrow, "Right"},   {KeyCode::Escape, "Escape"},    {KeyCode::Space, "Space"},
    {KeyCode::Return, "Return"},      {KeyCode::Tab, "Tab"},          {KeyCode::Backspace, "Backspace"},
    {KeyCode::F1, "F1"},              {KeyCode::F2, "F2"},            {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},              {KeyCode::F5, "F5"},            {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},            {KeyCode::Delete, "Delete"},    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
}};

// Dropping '\r' lets files with CRLF line ends parse like the others. The result is a view into
// the same buffer, not a copy.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words are views into `s`, and parseLine depends on that: it subtracts data pointers to find
// where a word starts in its line.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word has to be consumed, so "12x" fails although its digits parse. from_chars also
// accepts "inf" and "nan", which the isfinite test turns away.
bool number(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// "1.5" fails because parsing stops at the point, and a value too large for int64_t comes back as
// an error code.
bool wholeNumber(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Reads one line into `e`; returns what is wrong with it, or nothing.
std::string parseLine(std::string_view text, InputScriptEvent& e) {
    const std::vector<std::string_view> w = words(text);
    if (w.size() < 2) return "expected <frame> <key|tap|text|axis|tilt> ...";
    if (!wholeNumber(w[0], e.frame) || e.frame < 0) return "the frame must be a whole number of at least 0";
    const std::string_view kind = w[1];
    if (kind == "key") {
        if (w.size() != 4) return "expected <frame> key <name> down|up";
        e.kind = InputScriptEvent::Kind::Key;
        e.key = keyFromName(w[2]);
        if (e.key == KeyCode::None) return "unknown key \"" + std::string(w[2]) + "\"";
        if (w[3] != "down" && w[3] != "up") return "a key goes down or up";
        e.down = w[3] == "down";
        return {};
    }
    if (kind == "tap") {
        if (w.size() < 3) return "expected <frame> tap <x> <y> or <frame> tap <object name>";
        float x = 0, y = 0;
        // Two numbers make a position, anything else a name: "tap 640 360" is a point, while "tap
        // Level 2" and "tap 640" name elements.
        if (w.size() == 4 && number(w[2], x) && number(w[3], y)) {
            e.kind = InputScriptEvent::Kind::TapAt;
            e.point = {x, y};
            return {};
        }
        // The name is the rest of the line: UI object names may hold spaces.
        e.kind = InputScriptEvent::Kind::TapNamed;
        // Cut from the line itself instead of joining the words, so runs of spaces inside a name
        // survive.
        e.name = std::string(trim(text.substr(static_cast<size_t>(w[2].data() - text.data()))));
        return {};
    }
    if (kind == "text") {
        // The rest of the line as typed (what the platform's text input delivers): "\n" is a
        // line break, "\s" a space (one at either end would be trimmed), "\\" a backslash.
        if (w.size() < 3) return "expected <frame> text <characters>";
        e.kind = InputScriptEvent::Kind::Text;
        const std::string_view raw = trim(text.substr(static_cast<size_t>(w[2].data() - text.data())));
        for (size_t i = 0; i < raw.size(); ++i) {
            // At the last character `next` is 0, so a lone backslash at the end is kept as typed.
            // So is one before any other letter: "\t" stays a backslash and a t.
            const char next = i + 1 < raw.size() ? raw[i + 1] : 0;
            if (raw[i] == '\\' && (next == 'n' || next == 's' || next == '\\')) {
                e.name += next == 'n' ? '\n' : next == 's' ? ' ' : '\\';
                // Skips the escaped character, so in "\\n" the second backslash is used up and the
                // n stays a plain letter.
                ++i;
            } else {
                e.name += raw[i];
            }
        }
        return {};
    }
    if (kind == "axis") {
        if (w.size() != 4) return "expected <frame> axis <name> <value>";
        e.kind = InputScriptEvent::Kind::Axis;
        e.name = std::string(w[2]);
        // Checked here so that a wrong name is reported with its line; play() ignores the result
        // of holdAxis.
        if (e.name != "Horizontal" && e.name != "Vertical") return "the axes are Horizontal and Vertical";
        if (!number(w[3], e.value) || e.value < -1.0f || e.value > 1.0f) return "an axis value lies in -1..1";
        return {};
    }
    if (kind == "tilt") {
        if (w.size() != 5) return "expected <frame> tilt <x> <y> <z>";
        e.kind = InputScriptEvent::Kind::Tilt;
        if (!number(w[2], e.tilt.x) || !number(w[3], e.tilt.y) || !number(w[4], e.tilt.z))
            return "tilt needs three numbers";
        return {};
    }
    return "unknown event \"" + std::string(kind) + "\" (key, tap, text, axis or tilt)";
}

}  // namespace

// Relies on A to Z and Alpha0 to Alpha9 being consecutive in KeyCode: C is two past A and gives
// kLetters[2]. The views point at static text and stay valid. Keys such as the shifts and mouse
// buttons give an empty name.
std::string_view keyName(KeyCode k) {
    for (const KeyNameEntry& e : kNamedKeys)
        if (e.key == k) return e.name;
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view kDigits = "0123456789";
    const int i = static_cast<int>(k);
    if (i >= static_cast<int>(KeyCode::A) && i <= static_cast<int>(KeyCode::Z))
        return kLetters.substr(static_cast<size_t>(i - static_cast<int>(KeyCode::A)), 1);
    if (i >= static_cast<int>(KeyCode::Alpha0) && i <= static_cast<int>(KeyCode::Alpha9))
        return kDigits.substr(static_cast<size_t>(i - static_cast<int>(KeyCode::Alpha0)), 1);
    return {};
}

// Names from the table must match in case, so "up" is unknown, while "a" and "A" are the same key.
KeyCode keyFromName(std::string_view name) {
    for (const KeyNameEntry& e : kNamedKeys)
        if (e.name == name) return e.key;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    return KeyCode::None;
}

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
    InputScript script;
    int lineNo = 0;
    size_t pos = 0;
    // With `<=`, text ending in a line break yields one last empty line, which is skipped; `pos`
    // then moves past the size and ends the loop. Blank and comment lines still count, so reported
    // numbers match the file.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string_view content = raw;
        // The cut comes before the event is read, so '#' cannot appear in typed text or an element
        // name either.
        if (size_t hash = content.find('#'); hash != std::string_view::npos) content = content.substr(0, hash);
        content = trim(content);
        if (content.empty()) continue;
        InputScriptEvent e;
        e.line = lineNo;
        if (std::string why = parseLine(content, e); !why.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": " + std::string(trim(raw));
            return std::nullopt;
        }
        script.events.push_back(std::move(e));
    }
    // The player stops at the first event still in the future, so order by frame is essential. A
    // stable sort keeps a key's down before its up when both are written for one frame.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    // The last, partial read fails but still delivers bytes, which gcount reveals. Without that
    // second test the tail of the file would be lost.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        // Checked after each chunk, so an oversized file is given up at most one buffer past the
        // limit instead of being read whole.
        if (text.size() > kMaxFileBytes) {
            error = path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
            return std::nullopt;
        }
    }
    auto script = parse(text, error);
    if (!script) error = path + ": " + error;
    return script;
}

// Registers `this` with the engine, which must outlive the player because the destructor calls
// back into it.
InputScriptPlayer::InputScriptPlayer(Engine& engine, InputScript script, Locator locator)
    : engine_(engine), script_(std::move(script)), locator_(std::move(locator)) {
    engine_.addSystem(this);
}

InputScriptPlayer::~InputScriptPlayer() { engine_.removeSystem(this); }

// Flips y from the script's top-left origin to the input's bottom-left one: on a screen 720 high,
// y 100 becomes 620. The flipped point is stored so that the next frame lifts the tap at the same
// place.
void InputScriptPlayer::tapAt(Vector2 topLeft) {
    // Like a click in the window: the mouse button and the first finger.
    const Vector2 p(topLeft.x, static_cast<float>(Screen::height()) - topLeft.y);
    Input::queueMouseButton(0, true, p);
    Input::queueTouch(0, TouchPhase::Began, p);
    releases_.push_back(p);
}

void InputScriptPlayer::play(const InputScriptEvent& e) {
    switch (e.kind) {
        case InputScriptEvent::Kind::Key: Input::queueKey(e.key, e.down); break;
        case InputScriptEvent::Kind::Text: Input::queueText(e.name); break;
        case InputScriptEvent::Kind::TapAt: tapAt(e.point); break;
        case InputScriptEvent::Kind::TapNamed: {
            // The lookup happens when the event plays, so the element only has to exist by that
            // frame. A player without a locator takes the same path as a name not found.
            std::optional<Vector2> at = locator_ ? locator_(e.name) : std::nullopt;
            if (at) {
                tapAt(*at);
                break;
            }
            // A set error_ also ends the loop in onFrameBegin, so no later event is played.
            error_ = "input script line " + std::to_string(e.line) + ": no active UI element \"" + e.name + "\" to tap";
            Log::error(error_);
            engine_.requestQuit(2);
            break;
        }
        case InputScriptEvent::Kind::Axis: Input::holdAxis(e.name, e.value); break;
        case InputScriptEvent::Kind::Tilt: Input::setAcceleration(e.tilt); break;
    }
}

void InputScriptPlayer::onFrameBegin() {
    // Last frame's taps are lifted before new events are queued, so taps in consecutive frames
    // arrive as up, then down. The list must be cleared before play(), which adds this frame's
    // taps to it.
    for (const Vector2& p : releases_) {
        Input::queueMouseButton(0, false, p);
        Input::queueTouch(0, TouchPhase::Ended, p);
    }
    releases_.clear();
    const int64_t frame = Time::frameCount();
    // `<=` also takes events whose frame has already passed, such as one written for frame 0,
    // instead of blocking all those after it.
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame && error_.empty())
        play(script_.events[next_++]);
}

InputScriptRecorder::InputScriptRecorder(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        Log::error("Cannot write the input recording " + path);
        return;
    }
    // Starts with '#', so the parser skips it as a comment.
    line("# recorded input: <frame> key|tap|text|tilt ...");
}

InputScriptRecorder::~InputScriptRecorder() {
    // Closing can fail too, as it writes out whatever is still buffered.
    if (file_ && std::fclose(file_) != 0) Log::error("The input recording could not be completed");
}

void InputScriptRecorder::line(const std::string& text) {
    if (!file_ || failed_) return;
    // Written through at once: a session closed by force keeps what it recorded.
    if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0) {
        // Stays set, so the error is logged once and later lines are dropped.
        failed_ = true;
        Log::error("The input recording could not be written (disk full?); recording stopped");
    }
}

void InputScriptRecorder::key(int64_t frame, KeyCode k, bool down) {
    const std::string_view name = keyName(k);
    // A key without a name is left out, since a line that keyFromName cannot read would make the
    // parser reject the whole script.
    if (name.empty()) return;
    line(std::to_string(frame) + " key " + std::string(name) + (down ? " down" : " up"));
}

// Nine significant digits give back the very float: a replay steers exactly as the session did.
void InputScriptRecorder::tap(int64_t frame, Vector2 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%lld tap %.9g %.9g", static_cast<long long>(frame), p.x, p.y);
    line(buf);
}

void InputScriptRecorder::text(int64_t frame, const std::string& utf8) {
    std::string escaped;
    // "Hi you" is written as "Hi\syou". The line break test must come before the control character
    // test, which would drop it. The cast to unsigned keeps UTF-8 bytes of 0x80 and up from
    // counting as negative, and so as controls, where char is signed.
    for (char c : utf8) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '\n') escaped += "\\n";
        else if (c == ' ') escaped += "\\s";
        else if (c == '#' || static_cast<unsigned char>(c) < 0x20) continue;  // a comment mark or control would not read back
        else escaped += c;
    }
    // A text event without characters would be refused on reading, so none is written.
    if (escaped.empty()) return;
    line(std::to_string(frame) + " text " + escaped);
}

void InputScriptRecorder::tilt(int64_t frame, const Vector3& a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%lld tilt %.9g %.9g %.9g", static_cast<long long>(frame), a.x, a.y, a.z);
    line(buf);
}

}  // namespace cc
