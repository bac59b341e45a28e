#pragma once
// The immediate-mode GUI. Components draw and test their controls inside onGui; the toolkit
// runs the passes of every frame after rendering:
//   for each input event of the frame (touch or mouse down / drag / up, key down):
//       a Layout pass, then an Event pass carrying that event;
//   then a Layout pass and a Repaint pass.
// So onGui runs 2 + 2 x (input events) times a frame; components that advance state per pass
// see that many calls. The runner is installed with GUI::install() (also done on first use).
//
// Coordinates are pixels, origin top-left, y down. GUI::setDepth orders both drawing and
// input: lower depth is in front, and a press goes to the front-most control under it (at
// equal depth the one drawn later). Depth, colour and matrix start at 0, white and identity
// for every component in every pass. A button returns true in the Event pass of the release,
// when it took the press and the release is inside it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Input.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/GUIStyle.h"

namespace cc {
class Texture2D;
}

namespace cc::ui {

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };
enum class EventType { MouseDown, MouseUp, MouseDrag, KeyDown, Layout, Repaint, Used, Ignore };

struct GuiEvent {
    EventType type = EventType::Ignore;
    Vector2 mousePosition{0};  // GUI pixels (top-left origin)
    KeyCode keyCode = KeyCode::None;
    char character = 0;  // typed character of a key event, 0 for none
    void use() { type = EventType::Used; }
    // The event of the running pass.
    static GuiEvent& current();
};

// A button of the last Layout pass that has a text (or, without one, a tooltip), as scripted
// taps by name find it.
struct GuiControlBox {
    std::string name;
    Rect box;  // GUI pixels, origin top-left
    int depth = 0;
    uint64_t order = 0;  // drawing order within the pass
};

class GUI {
public:
    static void install();

    static int depth();
    static void setDepth(int depth);
    static Color color();
    static void setColor(const Color& c);
    static Affine2D matrix();
    static void setMatrix(const Affine2D& m);
    static GUISkin& skin();

    static void drawTexture(const Rect& r, const std::shared_ptr<Texture2D>& tex,
                            ScaleMode mode = ScaleMode::StretchToFill, bool alphaBlend = true, float imageAspect = 0);
    static void label(const Rect& r, const GUIContent& content);
    static void label(const Rect& r, const GUIContent& content, const GUIStyle& style);
    static void box(const Rect& r, const GUIContent& content);
    static void box(const Rect& r, const GUIContent& content, const GUIStyle& style);
    static bool button(const Rect& r, const GUIContent& content);
    static bool button(const Rect& r, const GUIContent& content, const GUIStyle& style);
    static std::string textField(const Rect& r, const std::string& text);
    static std::string textField(const Rect& r, const std::string& text, const GUIStyle& style);
    static std::string textArea(const Rect& r, const std::string& text);
    static std::string textArea(const Rect& r, const std::string& text, const GUIStyle& style);

    // The buttons with a text seen in the frame's last Layout pass (invisible ones included).
    static std::vector<GuiControlBox> namedButtons();
};

class GUIUtility {
public:
    // Rotates later drawing by `degrees` (clockwise on screen) about a screen point.
    static void rotateAroundPivot(float degrees, Vector2 pivot);
    static void scaleAroundPivot(Vector2 scale, Vector2 pivot);
    // Whether some control holds a press.
    static bool hasHotControl();
};

}  // namespace cc::ui
