/*
 * Stores the tapped year and repaints the list so that one entry stands out. Each entry hooks its
 * own button at creation and, when tapped, reaches the other entries and the play button through
 * the gate's registered instance.
 */
#include "framework/consent/CellYear.h"

#include "framework/consent/AgeModule.h"
#include "framework/core/FrameworkNames.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cc::VelmoraAge {

namespace {
// Keeps a colour's alpha and takes the rest from `rgb`.
Color tinted(const Color& old, const Color& rgb) { return Color(rgb.r, rgb.g, rgb.b, old.a); }
}  // namespace

void CellYear::onCreate() {
    if (auto* button = sceneObject().getComponent<ui::Button>()) {
        Ref<CellYear> self(this);
        button->onClick.addListener([self] {
            if (self) self->OnClick();
        });
    }
}

void CellYear::OnClick() {
    // Written before the gate is looked up, so the year is stored even when no gate is registered.
    Prefs::setInt(key::kAgeSelection, year);
    Prefs::save();
    AgeModule* gate = AgeModule::Instance();
    if (!gate) return;
    // The loop resets this entry too, so its own colours have to be set after it.
    for (const Ref<CellYear>& c : gate->cells) {
        if (!c) continue;
        if (c->image) c->image->color = tinted(c->image->color, Color::white());
        if (c->text) c->text->color = tinted(c->text->color, Color::black());
    }
    if (image) image->color = Color(0, 0, 1, image->color.a);
    if (text) text->color = tinted(text->color, Color::white());
    if (gate->playButton) gate->playButton->setActive(true);
}

}  // namespace cc::VelmoraAge
