/*
 * Builds the look of the controls in code: the skin's constructor fills in each default style from
 * small one-colour textures and light text colours, so it needs no picture files, and a shared
 * empty style serves callers that want text alone.
 */
#include "platform/ui/GUIStyle.h"

#include "platform/render/Texture2D.h"

namespace cc::ui {

namespace {
std::shared_ptr<Texture2D> solid(const Color& c, const char* name) {
    auto t = std::make_shared<Texture2D>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) t->setPixel(x, y, c);
    t->apply();
    t->setName(name);
    return t;
}
}  // namespace

const GUIStyle& GUIStyle::none() {
    static const GUIStyle s;
    return s;
}

GUISkin::GUISkin() {
    const Color light{0.9f, 0.9f, 0.9f, 1.0f};
    box.normal = {solid({0.1f, 0.1f, 0.1f, 0.6f}, "gui box"), {0.8f, 0.8f, 0.8f, 1.0f}};
    box.alignment = TextAnchor::UpperCenter;
    box.wordWrap = true;
    button.normal = {solid({0.3f, 0.3f, 0.3f, 0.9f}, "gui button"), light};
    button.active = {solid({0.15f, 0.15f, 0.15f, 0.9f}, "gui button pressed"), Color::white()};
    button.alignment = TextAnchor::MiddleCenter;
    label.normal.textColor = light;
    label.wordWrap = true;
    textField.normal = {solid({0.08f, 0.08f, 0.08f, 0.85f}, "gui text field"), light};
    // Copied once the text field's style is complete; the two share one background texture, and
    // only the wrapping differs.
    textArea = textField;
    textArea.wordWrap = true;
}

}  // namespace cc::ui
