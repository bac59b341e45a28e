// The input field keeps its text as UTF-8 with the caret and the selection's anchor as byte
// offsets on character boundaries. Each frame while focused it applies, in order: the editing
// keys (with repeat for held keys), then the text typed this frame. Caret and selection are
// measured from the layout of the Text element that shows the text: its laid-out lines are
// found back in the text in order (the blanks and the line break between two lines belong to
// the end of the first), and a position's x is the width of the line's text before it.
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextInput.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cc::ui {

namespace {
constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatInterval = 0.05f;

// Bytes after the first of a multi-byte UTF-8 character have the top bits 10: in "é" (C3 A9) the
// test is true for A9 and false for C3.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back to the start of the previous character: in "aé", three bytes long, 3 goes to 1. At 0
// it stays at 0.
size_t prevChar(const std::string& t, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && continuation(t[i])) --i;
    return i;
}

// At the end of the text it returns the size again and no longer advances, so loops that step with
// it need their own exit there.
size_t nextChar(const std::string& t, size_t i) {
    if (i >= t.size()) return t.size();
    ++i;
    while (i < t.size() && continuation(t[i])) ++i;
    return i;
}

size_t snap(const std::string& t, size_t i) {
    i = std::min(i, t.size());
    while (i > 0 && i < t.size() && continuation(t[i])) --i;
    return i;
}

size_t codePoints(const std::string& t) {
    return static_cast<size_t>(std::count_if(t.begin(), t.end(), [](char c) { return !continuation(c); }));
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// Takes font, size, spacing and wrapping from the Text so that measuring follows what it shows.
// Alignment is fixed to the upper left because the caret and selection code counts x from the left
// edge and lines from the top.
TextSettings measureSettings(const Text& t) {
    const RectTransform* rt = t.rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    TextSettings s;
    s.font = t.font ? t.font.get() : Font::defaultFont(t.fontStyle).get();
    s.pixelSize = std::max(1, t.effectiveFontSize(r.width, r.height));
    s.alignment = TextAnchor::UpperLeft;
    s.wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = false;
    s.lineSpacing = t.lineSpacing;
    return s;
}

bool shiftHeld() { return Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift); }
bool controlHeld() { return Input::getKey(KeyCode::LeftControl) || Input::getKey(KeyCode::RightControl); }
}  // namespace

// Goes through insert, so the filter and the character limit apply here too. Caret and anchor are
// set to 0 first, since old offsets could lie past the end of the emptied text. onValueChanged is
// not raised.
void InputField::setText(const std::string& text) {
    text_.clear();
    caret_ = anchor_ = 0;
    insert(text);
    if (!focused_) caret_ = anchor_ = text_.size();
}

std::string InputField::selectedText() const {
    const size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    return text_.substr(a, b - a);
}

void InputField::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

// Without extend the anchor follows and the selection is gone; with it the anchor stays as the
// fixed end. The blink restarts so that the caret shows at once where it lands.
void InputField::moveCaret(size_t position, bool extend) {
    caret_ = snap(text_, position);
    if (!extend) anchor_ = caret_;
    blinkStart_ = Time::realtimeSinceStartup();
}

void InputField::activateInputField() {
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    blinkStart_ = Time::realtimeSinceStartup();
    // onUpdate drops the focus when another object is the selected one, so the field has to select
    // itself here.
    if (auto* es = EventSystem::current()) es->setSelectedGameObject(&sceneObject());
    TextInputRequest request;
    if (const RectTransform* rt = sceneObject().getComponent<RectTransform>()) request.area = rt->screenBoundsFromTop();
    request.multiline = multiLine();
    request.touchKeyboard = Device::deviceType() == DeviceType::Handheld;
    request.text = text_;
    TextInput::start(request);
}

// Ends editing after Return, a lost selection or disabling. The focus flag is cleared before
// onEndEdit runs, so a handler that calls this again returns at once and does not raise the event
// twice.
void InputField::deactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    anchor_ = caret_;
    repeatKey_ = KeyCode::None;
    TextInput::stop();
    onEndEdit.invoke(text_);
}

void InputField::onDisable() {
    deactivateInputField();
    Selectable::onDisable();
}

bool InputField::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerDown || type == EventTriggerType::PointerUp ||
           type == EventTriggerType::Drag || type == EventTriggerType::InitializePotentialDrag;
}

void InputField::onPointerEvent(EventTriggerType type, PointerEventData& data) {
    Selectable::onPointerEvent(type, data);
    if (!isInteractable()) return;
    if (type == EventTriggerType::PointerDown) {
        // Focus comes first, then the caret goes to the press. With Shift held the old anchor
        // stays and the selection reaches from it to the press; a later drag keeps the anchor set
        // here.
        activateInputField();
        moveCaret(indexAt(data.position), shiftHeld());
    } else if (type == EventTriggerType::Drag && focused_) {
        moveCaret(indexAt(data.position), true);
    }
}

void InputField::onUpdate() {
    if (!focused_) return;
    // A press that went to something else takes the focus away.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &sceneObject()) {
        deactivateInputField();
        return;
    }
    const bool keysChanged = handleKeys();
    // Return in a one-line field ends the editing inside handleKeys; what was typed in the same
    // frame is then left out.
    if (!focused_) return;
    const std::string& typed = Input::inputString();
    if (!typed.empty()) insert(typed);
    if (keysChanged || !typed.empty()) changed();
}

void InputField::onLateUpdate() {
    Text* t = textComponent.get();
    if (!t) return;
    // One line scrolls sideways instead of wrapping.
    t->horizontalOverflow = multiLine() ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    keepCaretInView();
}

// Scrolls the text element just far enough to bring the caret into its window. The view key holds
// the text, caret, size and mode of the last run; while these are unchanged the layout is not
// measured again.
void InputField::keepCaretInView() {
    Text* t = textComponent.get();
    RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!rt) return;
    const Rect r = rt->rect();
    ViewKey key{text_, caret_, r.width, r.height, multiLine()};
    if (key == viewKey_) return;
    viewKey_ = std::move(key);
    // The visible window in the text's own units (y up) is its rect moved by the scroll.
    Vector2 s = scroll_;
    const Rect c = caretRect();
    if (multiLine()) {
        const float content = static_cast<float>(lineSpans().size()) * lineHeight();
        // Say the rect's y runs from -20 to 20, lines are 16 high and the caret is on the last of
        // four lines: c.y is -44, so s.y becomes 24, which is also the clamp's upper end, 64 - 40.
        if (c.y < r.yMin() - s.y) s.y = r.yMin() - c.y;
        if (c.yMax() > r.yMax() - s.y) s.y = r.yMax() - c.yMax();  // a box lower than a line shows its top
        s.y = std::clamp(s.y, 0.0f, std::max(0.0f, content - r.height));
        s.x = 0;
    } else {
        const float content = prefixWidth(0, text_.size()) + caretWidth;
        if (c.xMax() > r.xMax() + s.x) s.x = c.xMax() - r.xMax();
        if (c.x < r.xMin() + s.x) s.x = c.x - r.xMin();
        s.x = std::clamp(s.x, 0.0f, std::max(0.0f, content - r.width));
        s.y = 0;
    }
    // Only the change of scroll is added, so the element keeps the rest of its position. More x
    // scroll moves the text left, more y scroll moves it up.
    rt->anchoredPosition += Vector2(scroll_.x - s.x, s.y - scroll_.y);
    scroll_ = s;
}

// One key repeats at a time: a newly pressed key takes the slot from one still held. The next
// repeat is timed from now, so a long frame gives one repeat, not a burst.
bool InputField::keyWithRepeat(KeyCode k) {
    const float now = Time::realtimeSinceStartup();
    if (Input::getKeyDown(k)) {
        repeatKey_ = k;
        repeatAt_ = now + kRepeatDelay;
        return true;
    }
    if (repeatKey_ == k && Input::getKey(k) && now >= repeatAt_) {
        repeatAt_ = now + kRepeatInterval;
        return true;
    }
    return false;
}

// Applies the keys in a fixed order, each step working on the result of the one before. The result
// says whether text, caret or anchor differ from the copies taken at the start, so a key without
// effect, such as Backspace in an empty field, counts as no change.
bool InputField::handleKeys() {
    if (repeatKey_ != KeyCode::None && !Input::getKey(repeatKey_)) repeatKey_ = KeyCode::None;
    const bool shift = shiftHeld();
    const std::string before = text_;
    const size_t caretBefore = caret_, anchorBefore = anchor_;
    if (controlHeld()) {
        if (Input::getKeyDown(KeyCode::A)) selectAll();
        if (Input::getKeyDown(KeyCode::C) && caret_ != anchor_) TextInput::setClipboardText(selectedText());
        if (Input::getKeyDown(KeyCode::X) && caret_ != anchor_) {
            TextInput::setClipboardText(selectedText());
            eraseSelection();
        }
        if (Input::getKeyDown(KeyCode::V)) insert(TextInput::clipboardText());
    }
    if (keyWithRepeat(KeyCode::Backspace)) erase(false);
    if (keyWithRepeat(KeyCode::Delete)) erase(true);
    if (keyWithRepeat(KeyCode::LeftArrow)) {
        // With a selection, a plain arrow goes to its edge instead of one character on: with 2 to
        // 5 selected, Left gives 2 and Right gives 5.
        if (!shift && caret_ != anchor_) moveCaret(std::min(caret_, anchor_));
        else moveCaret(prevChar(text_, caret_), shift);
    }
    if (keyWithRepeat(KeyCode::RightArrow)) {
        if (!shift && caret_ != anchor_) moveCaret(std::max(caret_, anchor_));
        else moveCaret(nextChar(text_, caret_), shift);
    }
    const bool up = keyWithRepeat(KeyCode::UpArrow), down = keyWithRepeat(KeyCode::DownArrow);
    if ((up || down) && multiLine()) {
        const std::vector<LineSpan> lines = lineSpans();
        const size_t l = lineOf(caret_, lines);
        // Up and Down look for the last boundary not beyond this x: from 30, with boundaries at 0,
        // 12, 24 and 36 in the target line, the caret lands at 24. The 0.01 allows for rounding in
        // the widths. The x is taken afresh for each move, so passing through a short line loses
        // the old column.
        const float x = prefixWidth(lines[l].from, caret_);
        if ((up && l > 0) || (down && l + 1 < lines.size())) {
            const LineSpan& target = lines[up ? l - 1 : l + 1];
            size_t best = target.from;
            for (size_t i = target.from; i <= target.to; i = nextChar(text_, i)) {
                if (prefixWidth(target.from, i) > x + 0.01f) break;
                best = i;
                // nextChar stays at the text's end, so without this exit the loop would not finish
                // on the last line.
                if (i == target.to) break;
            }
            moveCaret(best, shift);
        } else {
            moveCaret(up ? 0 : text_.size(), shift);
        }
    }
    if (Input::getKeyDown(KeyCode::Home) || Input::getKeyDown(KeyCode::End)) {
        const std::vector<LineSpan> lines = lineSpans();
        const LineSpan& line = lines[lineOf(caret_, lines)];
        moveCaret(Input::getKeyDown(KeyCode::Home) ? line.from : line.to, shift);
    }
    if (Input::getKeyDown(KeyCode::Return)) {
        if (multiLine()) {
            insert("\n");
        } else {
            deactivateInputField();
            return text_ != before;
        }
    }
    return text_ != before || caret_ != caretBefore || anchor_ != anchorBefore;
}

// Drops control characters other than tab and, in a multi-line field, the line break. A pasted
// "\r\n" thus becomes "\n", and Backspace or Delete characters among the typed text are left to
// the key handling.
std::string InputField::filtered(const std::string& typed) const {
    std::string out;
    out.reserve(typed.size());
    for (char c : typed) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') continue;
        if (c == '\n' && !multiLine()) continue;
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7f) continue;
        out += c;
    }
    // Only whole characters: a cut UTF-8 sequence at the end is dropped.
    size_t end = out.size();
    size_t start = end;
    while (start > 0 && continuation(out[start - 1])) --start;
    if (start > 0) {
        const auto lead = static_cast<unsigned char>(out[start - 1]);
        const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (end - (start - 1) < need) out.resize(start - 1);
    }
    return out;
}

void InputField::insert(const std::string& typed) {
    std::string add = filtered(typed);
    eraseSelection();
    // Counted after the selection is gone, so replaced characters free their room: with a limit of
    // 10, 8 characters and 3 of them selected, 5 can be added. The inner min keeps the unsigned
    // subtraction from wrapping when the text is already over the limit. Without a limit the byte
    // count is room enough, as a text has no more characters than bytes.
    const size_t room = characterLimit > 0 ? static_cast<size_t>(characterLimit) - std::min(static_cast<size_t>(characterLimit), codePoints(text_)) : add.size();
    // Cut to the room left, at a character boundary.
    size_t bytes = 0, chars = 0;
    while (bytes < add.size() && chars < room) {
        bytes = nextChar(add, bytes);
        ++chars;
    }
    add.resize(bytes);
    text_.insert(caret_, add);
    caret_ += add.size();
    anchor_ = caret_;
    refreshShownText();
}

void InputField::eraseSelection() {
    if (caret_ == anchor_) return;
    const size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    text_.erase(a, b - a);
    caret_ = anchor_ = a;
    refreshShownText();
}

// Removes the selection if there is one, otherwise one whole character on the given side. At the
// matching end of the text both offsets are equal and nothing is erased.
void InputField::erase(bool forward) {
    if (caret_ != anchor_) {
        eraseSelection();
        return;
    }
    const size_t a = forward ? caret_ : prevChar(text_, caret_);
    const size_t b = forward ? nextChar(text_, caret_) : caret_;
    text_.erase(a, b - a);
    caret_ = anchor_ = a;
    refreshShownText();
}

void InputField::changed() {
    blinkStart_ = Time::realtimeSinceStartup();
    onValueChanged.invoke(text_);
}

// Insertions and erasures end with this call: lineSpans looks up the Text's laid-out lines in
// text_, so the two must not drift apart. The placeholder is active only while the text is empty.
void InputField::refreshShownText() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Text* p = placeholder.get()) p->sceneObject().setActive(text_.empty());
}

float InputField::lineHeight() const {
    const Text* t = textComponent.get();
    if (!t) return 0;
    const TextSettings s = measureSettings(*t);
    return s.font->lineHeight(s.pixelSize) * s.lineSpacing;
}

// Gives each laid-out line its byte range and its distance from the top. For "ab \ncd" laid out as
// "ab" and "cd" the ranges are 0 to 3 and 4 to 6: the blank counts to the first line, and the line
// break lies between the two.
std::vector<InputField::LineSpan> InputField::lineSpans() const {
    std::vector<LineSpan> out;
    const Text* t = textComponent.get();
    const float lh = lineHeight();
    if (t) {
        const TextLayoutResult layout = t->layout();
        size_t cursor = 0;
        for (size_t k = 0; k < layout.lines.size(); ++k) {
            const std::string& line = layout.lines[k];
            size_t from = line.empty() ? cursor : text_.find(line, cursor);
            if (from == std::string::npos) from = cursor;
            LineSpan span{from, from + line.size(), lh * static_cast<float>(k)};
            cursor = span.to;
            while (cursor < text_.size() && blank(text_[cursor])) ++cursor;
            // The blanks after a line are its own; a caret after them stays on it.
            span.to = cursor;
            if (cursor < text_.size() && text_[cursor] == '\n') ++cursor;
            out.push_back(span);
        }
    }
    // The list is never returned empty; callers index it without a check.
    if (out.empty()) out.push_back({0, text_.size(), 0});
    out.back().to = std::max(out.back().to, text_.size());
    return out;
}

size_t InputField::lineOf(size_t position, const std::vector<LineSpan>& lines) const {
    size_t l = 0;
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].from <= position) l = k;
    // A position just after a line break starts the next line.
    return l;
}

float InputField::prefixWidth(size_t lineFrom, size_t position) const {
    const Text* t = textComponent.get();
    if (!t || position <= lineFrom) return 0;
    TextSettings s = measureSettings(*t);
    // Wrapping is off so that the piece is measured as one line. If "ab |" is 23 wide and "|" is
    // 3, the result is 20.
    s.wrap = false;
    std::string prefix = text_.substr(lineFrom, position - lineFrom);
    if (!prefix.empty() && prefix.back() == '\n') prefix.pop_back();
    // A layout leaves trailing blanks out of the width: a mark after them keeps them in.
    const float marked = layoutText(prefix + "|", s, 0, 0).width;
    const float mark = layoutText("|", s, 0, 0).width;
    return std::max(0.0f, marked - mark);
}

// Turns a screen point into the nearest caret offset. The conversion goes through the text
// element, which itself moves with the scroll, so the scroll is not added here. If the point
// cannot be converted, the end of the text is returned.
size_t InputField::indexAt(Vector2 screenPoint) const {
    const Text* t = textComponent.get();
    const RectTransform* rt = t ? t->rectTransform() : nullptr;
    Vector2 local;
    if (!rt || !rt->screenPointToLocal(screenPoint, local)) return text_.size();
    const Rect r = rt->rect();
    const float x = local.x - r.xMin(), y = r.yMax() - local.y;
    const std::vector<LineSpan> lines = lineSpans();
    const float lh = std::max(1e-3f, lineHeight());
    const size_t l = std::min(lines.size() - 1, static_cast<size_t>(std::max(0.0f, y / lh)));
    const LineSpan& line = lines[l];
    // The nearest boundary: past the middle of a character the caret goes after it.
    size_t best = line.from;
    float bestDist = std::fabs(x);
    for (size_t i = nextChar(text_, line.from); i <= line.to && i > line.from; i = nextChar(text_, i)) {
        if (text_[i - 1] == '\n') break;
        const float d = std::fabs(prefixWidth(line.from, i) - x);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
        if (i >= line.to) break;
    }
    return best;
}

// Shows the caret in the first half of each blink period, counted from the last move or edit: at a
// rate of 1, half a second on and half a second off. A selection hides it.
bool InputField::caretVisible() const {
    if (!focused_ || caret_ != anchor_) return false;
    const float rate = std::max(0.01f, caretBlinkRate);
    const float phase = std::fmod((Time::realtimeSinceStartup() - blinkStart_) * rate, 1.0f);
    return phase < 0.5f;
}

Rect InputField::caretRect() const {
    const Text* t = textComponent.get();
    const RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!rt) return {};
    const Rect r = rt->rect();
    const std::vector<LineSpan> lines = lineSpans();
    const LineSpan& line = lines[lineOf(caret_, lines)];
    const float x = prefixWidth(line.from, caret_), lh = lineHeight();
    return {r.xMin() + x, r.yMax() - line.top - lh, caretWidth, lh};
}

std::vector<Rect> InputField::selectionRects() const {
    std::vector<Rect> out;
    const Text* t = textComponent.get();
    const RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!rt || caret_ == anchor_) return out;
    const Rect r = rt->rect();
    const size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    const float lh = lineHeight();
    for (const LineSpan& line : lineSpans()) {
        const size_t from = std::max(a, line.from), to = std::min(b, line.to);
        // An empty line inside the selection has from == to but is still drawn, as a mark of caret
        // width; lines the selection does not touch are skipped.
        if (from >= to && !(a <= line.from && b > line.to)) continue;
        const float x0 = prefixWidth(line.from, from), x1 = prefixWidth(line.from, to);
        out.push_back({r.xMin() + x0, r.yMax() - line.top - lh, std::max(x1 - x0, caretWidth), lh});
    }
    return out;
}

void InputFieldMarks::populate(const DrawContext& ctx) const {
    const InputField* field = sceneObject().getComponentInParent<InputField>();
    if (!field || !field->isFocused()) return;
    // Drawn in the text element's units: this object fills it.
    for (const Rect& r : field->selectionRects()) addLocalRect(ctx, r, Rect(0, 0, 1, 1), field->selectionColor, nullptr);
    if (field->caretVisible()) addLocalRect(ctx, field->caretRect(), Rect(0, 0, 1, 1), field->caretColor, nullptr);
}

// Builds the tree: background and field on the root, the masked area under it, placeholder and
// text in the area, and the marks under the text so that caret and selection scroll with it. The
// placeholder is a sibling of the text and stays put.
InputField* createInputField(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size,
                             const std::string& placeholderText, int fontSize) {
    SceneObject* root = createElement(name, parent, position, size);
    Image* background = root->addComponent<Image>();
    background->color = Color(1, 1, 1, 0.95f);
    InputField* field = root->addComponent<InputField>();
    field->targetGraphic = background;
    const float pad = static_cast<float>(fontSize) * 0.5f;
    // The text scrolls inside this area and is cut at its edges.
    SceneObject* area = createElement("Text Area", root);
    RectTransform* areaRect = area->getComponent<RectTransform>();
    areaRect->stretchToParent();
    areaRect->sizeDelta = Vector2(-2 * pad, -2 * pad);
    area->addComponent<RectMask2D>();
    auto textChild = [&](const std::string& childName) {
        SceneObject* o = createElement(childName, area);
        o->getComponent<RectTransform>()->stretchToParent();
        Text* t = o->addComponent<Text>();
        t->fontSize = fontSize;
        t->raycastTarget = false;
        t->verticalOverflow = VerticalWrapMode::Overflow;
        return t;
    };
    Text* hint = textChild("Placeholder");
    hint->text = placeholderText;
    hint->color = Color(0.45f, 0.45f, 0.45f, 1.0f);
    hint->fontStyle = FontStyle::Italic;
    Text* text = textChild("Text");
    text->horizontalOverflow = HorizontalWrapMode::Overflow;  // one line until told otherwise
    SceneObject* marks = createElement("Caret", &text->sceneObject());
    marks->getComponent<RectTransform>()->stretchToParent();
    marks->addComponent<InputFieldMarks>();
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

}  // namespace cc::ui
