#pragma once
// A text input field of the retained toolkit. A tap gives it the focus (and places the caret;
// a drag selects), a tap elsewhere takes the focus away. While focused it types what the
// platform's text input delivers (Input::inputString: the keyboard through the window's text
// input, a phone's on-screen keyboard, a script), edits with the keys (Backspace, Delete, the
// arrows with Shift to select, Home, End, Return for a new line when it has several lines,
// Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V through the platform clipboard; held keys repeat) and draws
// a blinking caret and the selection over its text. Focusing starts the platform's text
// input (TextInput), asking for the on-screen keyboard on a handheld device; losing the focus
// stops it.
//
// The text is shown by a Text element (textComponent) through the toolkit's public text API;
// the caret and selection are measured from that same layout. Positions are byte offsets into
// the UTF-8 text, always on a character boundary.
//
// Text longer than the box scrolls: the text element (with the caret drawn on it) is moved
// inside its parent, a clipped viewport, so that the caret's line stays in view (several
// lines: up and down; one line: sideways, the line never wraps). A drag past the box's edge
// moves the caret there and so scrolls too.
#include <string>
#include <vector>

#include "platform/engine/Input.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace cc::ui {

class Text;

class InputField : public Selectable {
public:
    enum class LineType { SingleLine, MultiLineNewline };

    Ref<Text> textComponent;  // shows the text (its alignment is taken as upper left)
    Ref<Text> placeholder;    // shown while the text is empty
    LineType lineType = LineType::SingleLine;
    // Characters (code points) the field holds at most; what is typed or pasted beyond is dropped.
    int characterLimit = 1000;
    Color caretColor{0.1f, 0.1f, 0.1f, 1.0f};
    Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};
    float caretBlinkRate = 0.85f;  // blinks a second
    float caretWidth = 2.0f;       // canvas units
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit); the caret goes to its end.
    void setText(const std::string& text);
    bool multiLine() const { return lineType != LineType::SingleLine; }
    bool isFocused() const { return focused_; }
    void activateInputField();
    void deactivateInputField();
    size_t caretPosition() const { return caret_; }
    size_t selectionAnchor() const { return anchor_; }
    std::string selectedText() const;
    void selectAll();
    // Moves the caret (and the selection's far end with `extend`), snapped to a character.
    void moveCaret(size_t position, bool extend = false);

    // Caret and selection rectangles in the text element's own units (y up), for drawing.
    bool caretVisible() const;
    Rect caretRect() const;
    std::vector<Rect> selectionRects() const;

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, PointerEventData& data) override;
    bool useDragThreshold() const override { return false; }
    void onUpdate() override;
    void onLateUpdate() override;
    void onDisable() override;

private:
    struct LineSpan {
        size_t from = 0, to = 0;  // byte range of the laid-out line
        float top = 0;            // canvas units from the text's top edge
    };
    std::vector<LineSpan> lineSpans() const;
    float lineHeight() const;
    float prefixWidth(size_t lineFrom, size_t position) const;
    size_t indexAt(Vector2 screenPoint) const;
    size_t lineOf(size_t position, const std::vector<LineSpan>& lines) const;
    void insert(const std::string& typed);
    void eraseSelection();
    void erase(bool forward);
    bool handleKeys();
    bool keyWithRepeat(KeyCode k);
    void changed();
    void refreshShownText();
    std::string filtered(const std::string& typed) const;
    // Moves the text element so that the caret is inside the unscrolled text rect.
    void keepCaretInView();

    std::string text_;
    size_t caret_ = 0, anchor_ = 0;
    bool focused_ = false;
    float blinkStart_ = 0;
    // The key held for repeating, and when it repeats next (real time).
    KeyCode repeatKey_ = KeyCode::None;
    float repeatAt_ = 0;
    // How far the text is scrolled (canvas units: x to the left, y up) and what it was last
    // worked out for.
    Vector2 scroll_{0, 0};
    struct ViewKey {
        std::string text;
        size_t caret = 0;
        float width = -1, height = -1;
        bool multiLine = false;
        bool operator==(const ViewKey&) const = default;
    };
    ViewKey viewKey_;
};

// Draws the caret and the selection of the InputField above it in the hierarchy; it sits on
// a child of the field's text element and fills it.
class InputFieldMarks : public Graphic {
public:
    InputFieldMarks() { raycastTarget = false; }
    void populate(const DrawContext& ctx) const override;
};

// A ready field under `parent`: background image, a clipped text area with the text (and its
// marks) and the placeholder.
InputField* createInputField(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size,
                             const std::string& placeholderText, int fontSize);

}  // namespace cc::ui
