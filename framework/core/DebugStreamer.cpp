/*
 * Drains the shared pending list on each update into a history kept newest first, then joins it
 * oldest first, so new lines appear at the bottom. onUpdate also creates the text object when none
 * is found by name and passes anchor and offset changes on to it. DebugScreenText draws itself
 * from those values in its own onGui. onDisable destroys the text object, but history and
 * displayText stay in the streamer, so a later update can show them again.
 */
#include "framework/core/DebugStreamer.h"

#include <algorithm>

#include "framework/core/DebugMessages.h"
#include "framework/core/FrameworkNames.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/GUI.h"

namespace cc {

namespace {
constexpr int kTextAreaDepth = -999999990;

struct Placement {
    Vector2 position;
    ui::TextAnchor alignment;
    Vector2 offset;  // in units of the pixel offset
};

// The offset direction points into the screen: UpperRight has {-1, -1}, so an offset of 5 moves
// the text 5 pixels left and 5 down.
Placement placementOf(ui::TextAnchor a) {
    using A = ui::TextAnchor;
    switch (a) {
        case A::UpperLeft: return {{0, 1}, A::UpperLeft, {1, -1}};
        case A::UpperCenter: return {{0.5f, 1}, A::UpperCenter, {0, -1}};
        case A::UpperRight: return {{1, 1}, A::UpperRight, {-1, -1}};
        case A::MiddleLeft: return {{0, 0.5f}, A::MiddleLeft, {1, 0}};
        case A::MiddleCenter: return {{0.5f, 0.5f}, A::MiddleCenter, {0, 0}};
        case A::MiddleRight: return {{1, 0.5f}, A::MiddleRight, {-1, 0}};
        case A::LowerLeft: return {{0, 0}, A::LowerLeft, {1, 1}};
        case A::LowerCenter: return {{0.5f, 0}, A::LowerCenter, {0, 1}};
        case A::LowerRight: return {{1, 0}, A::LowerRight, {-1, 1}};
    }
    // A value outside the nine anchors is placed like LowerLeft.
    return {{0, 0}, A::LowerLeft, {1, 1}};
}

// Column (0 left, 1 centre, 2 right) and row (0 upper, 1 middle, 2 lower) of an anchor.
int column(ui::TextAnchor a) { return static_cast<int>(a) % 3; }
// Both helpers need the enum numbered row by row from UpperLeft at 0: 7 gives column 1 and row 2,
// LowerCenter.
int row(ui::TextAnchor a) { return static_cast<int>(a) / 3; }
}  // namespace

Rect DebugScreenText::screenRect() const {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // The anchor point in GUI pixels (y down).
    const float ax = viewportPosition.x * W + pixelOffset.x;
    // Viewport and offset grow upward but GUI pixels downward, hence the subtraction. On a 1080
    // pixel high screen LowerLeft with offset 5 gives ay = 1075; with h = 540 the rectangle starts
    // at y = 535 and ends 5 pixels above the bottom edge.
    const float ay = H - (viewportPosition.y * H + pixelOffset.y);
    const float w = W, h = H / 2;
    const float x = column(anchor) == 0 ? ax : column(anchor) == 1 ? ax - w / 2 : ax - w;
    const float y = row(anchor) == 0 ? ay : row(anchor) == 1 ? ay - h / 2 : ay - h;
    return Rect(x, y, w, h);
}

void DebugScreenText::onGui() {
    if (text.empty()) return;
    ui::GUIStyle style;
    style.fontSize = fontSize;
    style.alignment = alignment;
    style.normal.textColor = color;
    ui::GUI::label(screenRect(), ui::GUIContent(text), style);
}

// The streamer already alive wins: a later one destroys its own object, so two never drain the
// same list.
void DebugStreamer::onCreate() {
    for (auto* other : SceneObject::findObjectsOfType<DebugStreamer>(true))
        if (other != this && other->isAlive()) {
            destroy(&sceneObject());
            return;
        }
    dontDestroyOnLoad(&sceneObject());
}

void DebugStreamer::SetPosition() {
    if (!guiTxt) return;
    const Placement p = placementOf(anchorAt);
    guiTxt->viewportPosition = p.position;
    guiTxt->alignment = p.alignment;
    guiTxt->pixelOffset = p.offset * static_cast<float>(pixelOffset);
    guiTxt->anchor = anchorAt;
}

void DebugStreamer::onUpdate() {
    // Looked up by name on each update, so the text object is rebuilt if something destroyed it.
    if (!SceneObject::find(kDebugStreamerObjectName)) {
        SceneObject* o = SceneObject::create(kDebugStreamerObjectName);
        o->transform().setLocalScale(Vector3(0, 0, 1));
        dontDestroyOnLoad(o);
        guiObj = Ref<SceneObject>(o);
        guiTxt = Ref<DebugScreenText>(o->addComponent<DebugScreenText>());
        // A rebuilt object shows the text so far at once instead of waiting for the next line.
        guiTxt->text = displayText;
        guiTxt->color = Color(0, 1, 0, 1);
        SetPosition();
        positioned_ = true;
    }
    if (!positioned_ || anchorAt != _anchorAt || pixelOffset != _pixelOffset) {
        SetPosition();
        positioned_ = true;
    }
    _anchorAt = anchorAt;
    _pixelOffset = pixelOffset;
    _showLineMovement = showLineMovement;

    std::vector<std::string>& pending = DebugMessages::messages();
    for (const std::string& line : pending) {
        // New lines go in at the front, so trimming from the back drops the oldest: with
        // numberOfLines 5 the sixth line pushes out the first.
        messageHistory.insert(messageHistory.begin(),
                              showLineMovement ? line + "\t" + pattern[static_cast<size_t>(patternIndex)] : line);
        // Steps through the four marks for each line, so even repeats of one message visibly move
        // when showLineMovement is on.
        patternIndex = (patternIndex + 1) % 4;
        while (messageHistory.size() > static_cast<size_t>(std::max(0, numberOfLines))) messageHistory.pop_back();
        messageHistoryLength = static_cast<int>(messageHistory.size());
        displayText.clear();
        for (auto it = messageHistory.rbegin(); it != messageHistory.rend(); ++it) {
            if (!displayText.empty()) displayText += "\n";
            displayText += *it;
        }
        if (guiTxt) {
            guiTxt->text = displayText;
            guiTxt->color = Color(0, 1, 0, 1);
        }
    }
    // Cleared only after the loop, which reads the shared list by reference; otherwise the same
    // lines would be added again on the next update.
    pending.clear();
}

void DebugStreamer::onGui() {
    if (!showTextArea || !guiTxt) return;
    ui::GUI::setDepth(kTextAreaDepth);
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    ui::GUI::textArea(Rect(0, 0, W, H / 3), guiTxt->text);
}

void DebugStreamer::onDisable() {
    if (SceneObject* o = SceneObject::find(kDebugStreamerObjectName)) destroyImmediate(o);
    // The references are dropped with the object; onUpdate sets them again when it creates a new
    // one.
    guiObj = {};
    guiTxt = {};
}

}  // namespace cc
