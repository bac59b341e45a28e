/*
 * Runs an immediate-mode GUI: components call the drawing functions anew in each pass, and the
 * code works out from the current event whether to register, react or draw. For each input event
 * runPasses sends a Layout pass that collects the controls, picks the one under a press, and sends
 * an Event pass. A last Layout and a Repaint pass follow, and the quads are sorted by depth.
 * Controls are matched between passes by owner and call order, so a component must make the same
 * control calls in the Layout and Event passes of one event.
 */
#include "platform/ui/GUI.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/core/Slots.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture2D.h"

namespace cc::ui {

namespace {

// Identity of a control: the component that draws it and the number of its call. Inserting a
// control conditionally shifts the numbers of those after it, and with them the press and the
// focus.
struct ControlKey {
    const Component* owner = nullptr;
    int index = -1;
    bool operator==(const ControlKey&) const = default;
    // The owner may be null for calls made outside a component, so the index alone tells.
    bool valid() const { return index >= 0; }
};

struct Registered {
    ControlKey key;
    int depth;
    // Taken from the counter in GuiState, which is not reset between passes, so a later call has
    // the higher number.
    uint64_t order;
    Affine2D inverse;  // GUI pixels to the control's unrotated space
    Rect rect;
    Rect screenBox;    // bounding box in GUI pixels
    std::string name;  // the button's text, for scripted taps by name
};

struct Command {
    int depth;
    uint64_t order;
    DrawQuad quad;
};

struct GuiState {
    bool installed = false;
    GuiEvent event;
    // Per component and pass.
    const Component* owner = nullptr;
    // Starts at a value that sync() does not use without an engine, so the first call always
    // resets the drawing state.
    int64_t pass = -1;
    int depth = 0;
    Color color = Color::white();
    Affine2D matrix;
    int nextControl = 0;
    // Controls seen in the last Layout pass and the one a pending press goes to.
    std::vector<Registered> controls;
    // The winner is the control under the current press, hot is the button held until release, and
    // focus is the text control that gets the keys. Hot and focus last across passes and frames.
    ControlKey winner, hot, focus;
    std::vector<Command> commands;
    uint64_t order = 0;
    std::set<int> fingers;  // touches known to be down
    GUISkin skin;
    TextLayoutCache layouts;  // labels are laid out again on every pass
};

GuiState& st() { return Slots::current().get<GuiState>(); }

// Resets depth, colour and matrix when a new component (or pass) starts drawing.
GuiState& sync() {
    // Public calls that depend on depth, colour, matrix or control numbers come through here
    // first. Without the reset, settings of one component would leak into the next, and control
    // numbers would not start at 0 again in the next pass.
    GuiState& s = st();
    Engine* e = Engine::current();
    const Component* owner = e ? e->currentGuiComponent() : nullptr;
    const int64_t pass = e ? e->guiPassCount() : 0;
    if (owner != s.owner || pass != s.pass) {
        s.owner = owner;
        s.pass = pass;
        s.depth = 0;
        s.color = Color::white();
        s.matrix = {};
        s.nextControl = 0;
    }
    return s;
}

// Input has y running up, the GUI has it running down: on a screen 720 high, y 700 becomes 20.
Vector2 toGui(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

bool inside(const Registered& r, Vector2 p) {
    const Vector2 q = r.inverse.apply(p);
    // The far edges are excluded, so a point on the border of two adjoining controls belongs to
    // one of them.
    return q.x >= r.rect.xMin() && q.x < r.rect.xMax() && q.y >= r.rect.yMin() && q.y < r.rect.yMax();
}

void emit(GuiState& s, const Rect& r, const Rect& uv, const Color& c, const std::shared_ptr<Texture2D>& tex) {
    if (c.a <= 0.0f || r.width == 0 || r.height == 0) return;
    DrawQuad q;
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    // The top corners get the largest v, because v is 0 at the bottom of a texture while GUI y
    // runs down.
    const Vector2 uvs[4] = {{uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}, {uv.xMin(), uv.yMin()}};
    for (int i = 0; i < 4; ++i) {
        // The matrix is applied now, so later changes to it do not move a quad that is already
        // queued.
        q.corners[i] = s.matrix.apply(corners[i]);
        q.uv[i] = uvs[i];
    }
    q.color = c;
    q.texture = tex;
    if (s.installed) s.commands.push_back({s.depth, s.order++, std::move(q)});
    else DrawList2D::current().add(q);  // before the runner takes over: plain call order
}

bool repainting(const GuiState& s) { return s.event.type == EventType::Repaint; }

Color mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void drawText(GuiState& s, const Rect& r, const std::string& text, const GUIStyle& style, const Color& textColor) {
    if (text.empty() || !repainting(s)) return;
    TextSettings ts;
    // The style's font comes first, then the skin's, then the default. The local pointer keeps the
    // font alive, since the settings hold a raw one.
    const std::shared_ptr<Font> font = style.font ? style.font : s.skin.font ? s.skin.font : Font::defaultFont(style.fontStyle);
    ts.font = font.get();
    ts.pixelSize = style.fontSize > 0 ? style.fontSize : s.skin.defaultFontSize;
    ts.alignment = style.alignment;
    ts.wrap = style.wordWrap;
    ts.richText = style.richText;
    const TextLayoutResult& res = s.layouts.layout(text, ts, r.width, r.height, font);
    const Color c = mul(textColor, s.color);
    for (const PlacedGlyph& g : res.glyphs) {
        if (!g.texture) continue;
        // Glyph boxes are relative to the control. A glyph with a colour of its own takes that
        // instead of the text colour, and both are tinted by the GUI colour.
        emit(s, Rect(r.x + g.box.x, r.y + g.box.y, g.box.width, g.box.height),
             Rect(g.uvMin.x, g.uvMin.y, g.uvMax.x - g.uvMin.x, g.uvMax.y - g.uvMin.y), g.coloured ? mul(g.color, s.color) : c,
             g.texture);
    }
}

void drawStyled(GuiState& s, const Rect& r, const GUIContent& content, const GUIStyle& style, bool pressed) {
    if (!repainting(s)) return;
    // The active state needs a background to replace the normal one, but the text of a pressed
    // control uses the active colour either way.
    const GUIStyleState& state = pressed && style.active.background ? style.active : style.normal;
    if (state.background) emit(s, r, Rect(0, 0, 1, 1), s.color, state.background);
    if (content.image) {
        // Content pictures keep their aspect inside the control.
        const auto& img = content.image;
        const float aspect = img->height() > 0 ? static_cast<float>(img->width()) / static_cast<float>(img->height()) : 1.0f;
        float w = r.width, h = r.height;
        // A 200x100 picture in a 100x100 control has aspect 2, so it keeps the width, gets height
        // 50 and is centred 25 pixels down.
        if (h > 0 && w / h > aspect) w = h * aspect;
        else if (aspect > 0) h = w / aspect;
        emit(s, Rect(r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h), Rect(0, 0, 1, 1), s.color, img);
    }
    drawText(s, r, content.text, style, pressed ? style.active.textColor : state.textColor);
}

// Registers the control in Layout passes and returns its key.
ControlKey control(GuiState& s, const Rect& r, const std::string& name = {}) {
    // The number is used up in every pass, not just in Layout, which is what makes the keys agree
    // between passes.
    ControlKey key{s.owner, s.nextControl++};
    if (s.event.type == EventType::Layout) {
        Registered reg{key, s.depth, s.order++, {}, r, {}, name};
        // Stored with the control because hit tests run after the pass, when the matrix may have
        // changed.
        s.matrix.invert(reg.inverse);
        // All four corners are needed, since rotation can make any of them the extreme: a 100x20
        // control turned by 90 degrees has a 20x100 box.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (Vector2 c : {Vector2(r.xMin(), r.yMin()), Vector2(r.xMax(), r.yMin()), Vector2(r.xMax(), r.yMax()),
                          Vector2(r.xMin(), r.yMax())}) {
            const Vector2 p = s.matrix.apply(c);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        reg.screenBox = Rect(x0, y0, x1 - x0, y1 - y0);
        s.controls.push_back(reg);
    }
    return key;
}

bool pointInControl(const GuiState& s, const Rect& r, Vector2 p) {
    Affine2D inv;
    // A matrix that cannot be inverted, such as a scale of 0, leaves nothing to hit.
    if (!s.matrix.invert(inv)) return false;
    const Vector2 q = inv.apply(p);
    return q.x >= r.xMin() && q.x < r.xMax() && q.y >= r.yMin() && q.y < r.yMax();
}

void popUtf8(std::string& t) {
    while (!t.empty()) {
        const auto c = static_cast<unsigned char>(t.back());
        t.pop_back();
        // Continuation bytes have the form 10xxxxxx, so removal goes on until the lead byte is
        // gone. For the bytes C3 A9 both are dropped, as one character.
        if ((c & 0xC0) != 0x80) break;
    }
}

std::string editText(GuiState& s, const Rect& r, const std::string& text, const GUIStyle& style, bool multiline) {
    const ControlKey key = control(s, r);
    // The text is not stored here. The caller must keep the returned string and pass it in next
    // time, or the edit is lost.
    std::string out = text;
    GuiEvent& e = s.event;
    if (e.type == EventType::MouseDown && key == s.winner) {
        s.focus = key;
        e.use();
    } else if (e.type == EventType::KeyDown && key == s.focus) {
        // Return in a single-line field adds nothing, because typedChar gives it no character. The
        // focused control uses up the key all the same.
        if (e.keyCode == KeyCode::Backspace) popUtf8(out);
        else if (e.keyCode == KeyCode::Return && multiline) out += '\n';
        else if (e.character) out += e.character;
        e.use();
    }
    drawStyled(s, r, GUIContent(out), style, false);
    return out;
}

char typedChar(KeyCode k, bool shift) {
    const int v = static_cast<int>(k);
    // Shift affects letters only, so a digit key gives its digit with or without it. Other keys
    // give 0, which editText takes as no character.
    if (k >= KeyCode::A && k <= KeyCode::Z) return static_cast<char>((shift ? 'A' : 'a') + (v - static_cast<int>(KeyCode::A)));
    if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9) return static_cast<char>('0' + (v - static_cast<int>(KeyCode::Alpha0)));
    if (k == KeyCode::Space) return ' ';
    return 0;
}

std::vector<GuiEvent> gatherEvents(GuiState& s) {
    std::vector<GuiEvent> events;
    auto add = [&](EventType t, Vector2 screen) {
        GuiEvent e;
        e.type = t;
        e.mousePosition = toGui(screen);
        events.push_back(e);
    };
    const auto& touches = Input::touches();
    // Remembered fingers keep this branch active even with no touches left, so the mouse is not
    // read in the frame that forgets them.
    if (!touches.empty() || !s.fingers.empty()) {
        for (const Touch& t : touches) {
            const bool known = s.fingers.count(t.fingerId) > 0;
            switch (t.phase) {
                case TouchPhase::Began:
                    s.fingers.insert(t.fingerId);
                    add(EventType::MouseDown, t.position);
                    break;
                case TouchPhase::Moved:
                    // A move of a finger whose start was not seen is dropped, as there is no press
                    // it could belong to.
                    if (known) add(EventType::MouseDrag, t.position);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    // A tap can begin and end between two frames and show up as an end only. The
                    // added press gives the release a control to act on.
                    if (!known) add(EventType::MouseDown, t.position);
                    add(EventType::MouseUp, t.position);
                    s.fingers.erase(t.fingerId);
                    break;
                case TouchPhase::Stationary: break;
            }
        }
        // Fingers that vanished without an end (a new scene, a lost focus) are forgotten.
        std::erase_if(s.fingers, [&](int id) {
            return std::none_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
        });
    } else {
        const Vector2 m = Input::mousePosition();
        // Press goes before release, so a click that falls within one frame still works. The mouse
        // gives no drag events here.
        if (Input::getMouseButtonDown(0)) add(EventType::MouseDown, m);
        if (Input::getMouseButtonUp(0)) add(EventType::MouseUp, m);
    }
    const bool shift = Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift);
    // Keys come after pointer events, so a key pressed in the same frame as a tap on a text field
    // reaches that field.
    for (int k = static_cast<int>(KeyCode::A); k < static_cast<int>(KeyCode::Mouse0); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (!Input::getKeyDown(key)) continue;
        GuiEvent e;
        e.type = EventType::KeyDown;
        e.keyCode = key;
        e.character = typedChar(key, shift);
        e.mousePosition = toGui(Input::mousePosition());
        events.push_back(e);
    }
    return events;
}

void resolveWinner(GuiState& s, const GuiEvent& e) {
    // Cleared for each event, so a winner from an earlier press cannot match. The empty key has
    // index -1, which no control has.
    s.winner = {};
    if (e.type != EventType::MouseDown) return;
    const Registered* best = nullptr;
    for (const Registered& r : s.controls) {
        if (!inside(r, e.mousePosition)) continue;
        // Mirrors the drawing order: the lower depth is in front, and at equal depth the later
        // call. Depth 0 beats 5, and order 12 beats 11.
        if (!best || r.depth < best->depth || (r.depth == best->depth && r.order > best->order)) best = &r;
    }
    // A press on a button leaves the focus where it was; only a press that hits no control clears
    // it.
    if (best) s.winner = best->key;
    else s.focus = {};  // a press on nothing drops the keyboard focus
}

void runPasses() {
    Engine& engine = Engine::get();
    GuiState& s = st();
    for (const GuiEvent& e : gatherEvents(s)) {
        // Each event gets a fresh list, because handling the one before may have changed which
        // controls exist or where they are.
        s.controls.clear();
        s.event = GuiEvent{EventType::Layout, e.mousePosition};
        engine.dispatchGui(GuiPass::Layout);
        // Must run between the two passes: it needs the list from Layout, and the Event pass
        // compares keys with the winner.
        resolveWinner(s, e);
        s.event = e;
        engine.dispatchGui(GuiPass::Event);
        // Covers a release that its button did not handle, for example because the button is no
        // longer drawn; otherwise it would stay hot.
        if (e.type == EventType::MouseUp) s.hot = {};
    }
    // This list is left in place after the frame and is what namedButtons() reports.
    s.controls.clear();
    s.event = GuiEvent{EventType::Layout, toGui(Input::mousePosition())};
    engine.dispatchGui(GuiPass::Layout);
    s.event = GuiEvent{EventType::Repaint, toGui(Input::mousePosition())};
    s.commands.clear();
    engine.dispatchGui(GuiPass::Repaint);
    // Higher depth is further back: draw it first; equal depth keeps call order.
    std::stable_sort(s.commands.begin(), s.commands.end(), [](const Command& a, const Command& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        // With 5 and 0 as depths, the quads of 5 are drawn first and those of 0 cover them.
        return a.order < b.order;
    });
    if (!s.commands.empty()) {
        DrawList2D& list = DrawList2D::current();
        for (const Command& c : s.commands) list.add(c.quad);
    }
    s.commands.clear();
    s.event = GuiEvent{};
}

}  // namespace

GuiEvent& GuiEvent::current() {
    GuiState& s = st();
    // Until the runner is installed the event type is taken from the engine's pass on each call.
    // Afterwards the event set by runPasses is returned, by reference, so using it up is seen by
    // the controls that follow.
    if (!s.installed) {
        // Passes of the engine's own runner carry no input.
        Engine* e = Engine::current();
        const GuiPass p = e ? e->currentGuiPass() : GuiPass::None;
        s.event.type = p == GuiPass::Repaint ? EventType::Repaint : p == GuiPass::Layout ? EventType::Layout : EventType::Ignore;
    }
    return s.event;
}

void GUI::install() {
    GuiState& s = st();
    if (s.installed) return;
    Engine* e = Engine::current();
    // Without an engine nothing is marked as installed, so the next GUI call tries again.
    if (!e) return;
    s.installed = true;
    e->setGuiRunner(runPasses);
}

// These go through sync(), so a component that reads a value before setting it gets the default
// and not its predecessor's.
int GUI::depth() { return sync().depth; }
void GUI::setDepth(int d) { sync().depth = d; }
Color GUI::color() { return sync().color; }
void GUI::setColor(const Color& c) { sync().color = c; }
Affine2D GUI::matrix() { return sync().matrix; }
void GUI::setMatrix(const Affine2D& m) { sync().matrix = m; }
// The skin is not reset by sync(): a change holds for all components until it is changed again.
GUISkin& GUI::skin() { return st().skin; }

void GUI::drawTexture(const Rect& r, const std::shared_ptr<Texture2D>& tex, ScaleMode mode, bool /*alphaBlend*/,
                      float imageAspect) {
    // Called for its effect: before installation it refreshes the event type that repainting()
    // reads. The other drawing calls do the same.
    GuiEvent::current();
    GuiState& s = sync();
    if (!s.installed) install();
    if (!tex || !repainting(s)) return;
    float aspect = imageAspect;
    // An aspect of 0 or less means the picture's own; a picture without height counts as square.
    if (aspect <= 0) aspect = tex->height() > 0 ? static_cast<float>(tex->width()) / static_cast<float>(tex->height()) : 1.0f;
    const float rectAspect = r.height != 0 ? r.width / r.height : aspect;
    Rect dst = r, uv(0, 0, 1, 1);
    if (mode == ScaleMode::ScaleToFit) {
        // A square picture in a 300x100 rect becomes 100x100, moved right by 100.
        if (rectAspect > aspect) {
            const float w = r.height * aspect;
            dst = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            const float h = r.width / aspect;
            dst = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    } else if (mode == ScaleMode::ScaleAndCrop) {
        if (rectAspect > aspect) {
            // The rect is filled and the picture cut: a square picture in a 200x100 rect shows
            // half its height, v from 0.25 to 0.75.
            const float v = aspect / rectAspect;  // visible share of the picture's height
            uv = Rect(0, (1 - v) * 0.5f, 1, v);
        } else {
            const float u = rectAspect / aspect;
            uv = Rect((1 - u) * 0.5f, 0, u, 1);
        }
    }
    emit(s, dst, uv, s.color, tex);
}

std::vector<GuiControlBox> GUI::namedButtons() {
    std::vector<GuiControlBox> out;
    // Controls without a name, such as text fields, are left out.
    for (const Registered& r : st().controls)
        if (!r.name.empty()) out.push_back({r.name, r.screenBox, r.depth, r.order});
    return out;
}

void GUI::label(const Rect& r, const GUIContent& c) { label(r, c, skin().label); }
void GUI::label(const Rect& r, const GUIContent& c, const GUIStyle& style) {
    GuiEvent::current();
    GuiState& s = sync();
    if (!s.installed) install();
    // No control is registered, so labels and boxes do not stop a press from reaching a button
    // behind them.
    drawStyled(s, r, c, style, false);
}

void GUI::box(const Rect& r, const GUIContent& c) { box(r, c, skin().box); }
void GUI::box(const Rect& r, const GUIContent& c, const GUIStyle& style) { label(r, c, style); }

bool GUI::button(const Rect& r, const GUIContent& c) { return button(r, c, skin().button); }
bool GUI::button(const Rect& r, const GUIContent& c, const GUIStyle& style) {
    GuiEvent::current();
    GuiState& s = sync();
    if (!s.installed) install();
    // A button without text goes by its tooltip, so picture buttons can be found by name too.
    const ControlKey key = control(s, r, c.text.empty() ? c.tooltip : c.text);
    GuiEvent& e = s.event;
    bool clicked = false;
    if (e.type == EventType::MouseDown && key == s.winner) {
        // The press only makes the button hot. The click is reported on release, in that one Event
        // pass, so the result is true once per click.
        s.hot = key;
        e.use();
    } else if (e.type == EventType::MouseDrag && key == s.hot) {
        // The drag is used up even outside the rect, as the press still belongs to this button.
        e.use();
    } else if (e.type == EventType::MouseUp && key == s.hot) {
        s.hot = {};
        // Sliding off before letting go cancels the click. The test uses the matrix of this pass,
        // so the button must be drawn under the same transform.
        clicked = pointInControl(s, r, e.mousePosition);
        e.use();
    }
    // The button stays hot between press and release, so Repaint passes in that time show it
    // pressed.
    drawStyled(s, r, c, style, key == s.hot);
    return clicked;
}

std::string GUI::textField(const Rect& r, const std::string& t) { return textField(r, t, skin().textField); }
std::string GUI::textField(const Rect& r, const std::string& t, const GUIStyle& style) {
    GuiEvent::current();
    GuiState& s = sync();
    if (!s.installed) install();
    return editText(s, r, t, style, false);
}
std::string GUI::textArea(const Rect& r, const std::string& t) { return textArea(r, t, skin().textArea); }
std::string GUI::textArea(const Rect& r, const std::string& t, const GUIStyle& style) {
    GuiEvent::current();
    GuiState& s = sync();
    if (!s.installed) install();
    return editText(s, r, t, style, true);
}

void GUIUtility::rotateAroundPivot(float degrees, Vector2 pivot) {
    GuiState& s = sync();
    // Read from right to left: the present matrix, the pivot to the origin, the rotation, and
    // back. The pivot is thus in GUI pixels, not in the space of the earlier matrix.
    s.matrix = Affine2D::translation(pivot) * Affine2D::rotation(degrees) * Affine2D::translation(-pivot) * s.matrix;
}

void GUIUtility::scaleAroundPivot(Vector2 scale, Vector2 pivot) {
    GuiState& s = sync();
    // A scale of 2 around (100, 100) leaves that point in place and moves (110, 100) to (120,
    // 100).
    s.matrix = Affine2D::translation(pivot) * Affine2D::scale(scale) * Affine2D::translation(-pivot) * s.matrix;
}

// True while a button is held; a focused text field does not count.
bool GUIUtility::hasHotControl() { return st().hot.valid(); }

}  // namespace cc::ui
