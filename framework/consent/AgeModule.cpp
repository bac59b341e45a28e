/*
 * Fills the year list the first time the gate is enabled and holds a scroll target until the list
 * has a height. buildList only records that target; onUpdate retries applyPendingPosition each
 * frame until it succeeds. The module registers itself in a slot at creation, and through it the
 * entries reach the cell list and the play button.
 */
#include "framework/consent/AgeModule.h"

#include <algorithm>

#include "framework/consent/CellYear.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace cc::VelmoraAge {

namespace {
struct InstanceSlot {
    Ref<AgeModule> instance;
};
}  // namespace

AgeModule* AgeModule::Instance() { return Slots::current().get<InstanceSlot>().instance.get(); }

int AgeModule::gateYear() {
    const int year = Time::currentYear();
    // 1901 passes and gives a list of one entry; 1900 would give a count of 0, by which buildList
    // divides.
    if (year > kFirstYear) return year;
    Log::warning("Age gate: the clock shows the year " + std::to_string(year) + "; counting from " +
                 std::to_string(kFallbackYear));
    return kFallbackYear;
}

void AgeModule::onCreate() {
    Slots::current().get<InstanceSlot>().instance = Ref<AgeModule>(this);
    cells.clear();
    if (playButton) playButton->setActive(false);
}

void AgeModule::onEnable() {
    // Without this flag a second enable would append the same years again.
    if (built_) return;
    built_ = true;
    buildList();
}

void AgeModule::buildList() {
    _currentYear = gateYear();
    // For 2026 this is 126, so i runs from 0 to 125 and the entries from 2026 down to 1901.
    const int count = _currentYear - kFirstYear;
    if (cellYearTemplate && content) {
        const Vector3 scale = cellYearTemplate->transform().localScale();
        for (int i = 0; i < count; ++i) {
            const int year = _currentYear - i;
            SceneObject* entry = instantiate(*cellYearTemplate, content.get());
            entry->setName("YEAR " + std::to_string(year));
            entry->setActive(true);
            entry->transform().setLocalScale(scale);
            auto* cell = entry->getComponent<CellYear>();
            if (!cell) cell = entry->addComponent<CellYear>();
            cell->year = year;
            _cellYear = Ref<CellYear>(cell);
            cells.push_back(_cellYear);
            if (Transform* first = entry->transform().getChild(0))
                if (auto* t = first->sceneObject().getComponent<ui::Text>()) t->text = std::to_string(year);
        }
    }
    // The list's scroll bar starts at 100 / count of its length.
    pendingPosition_ = std::min(1.0f, 100.0f / static_cast<float>(count));
    // The target just set (100 / 126, about 0.79, for 126 entries; 1 for 100 or fewer) is meant
    // for the scroll bar; applyPendingPosition uses the list itself if there is no bar.
    pendingFromBar_ = true;
}

ui::ScrollRect* AgeModule::scrollRect() const {
    if (!content) return nullptr;
    return content->getComponentInParent<ui::ScrollRect>();
}

CellYear* AgeModule::cellOf(int year) const {
    for (const Ref<CellYear>& c : cells)
        if (c && c->year == year) return c.get();
    return nullptr;
}

void AgeModule::scrollTo(int year) {
    // A single entry would make the divisor below 0.
    if (cells.size() < 2) return;
    // Entries run from the top (the current year, position 1) to the bottom (position 0).
    const float index = static_cast<float>(_currentYear - year);
    // With 126 entries from 2026, the year 1990 has index 36 and lands at 1 - 36 / 125 = 0.712; a
    // year outside the list clamps to the nearer end.
    pendingPosition_ = 1.0f - std::clamp(index / static_cast<float>(cells.size() - 1), 0.0f, 1.0f);
    pendingFromBar_ = false;
    applyPendingPosition();
}

bool AgeModule::applyPendingPosition() {
    if (pendingPosition_ < 0) return true;
    // The list's height is known once it has been laid out (after its first frame).
    ui::ScrollRect* list = scrollRect();
    ui::RectTransform* column = content ? ui::rectTransformOf(*content) : nullptr;
    if (!list || !column || column->rect().height <= 0) return false;
    list->stopMovement();
    ui::Scrollbar* bar = scrollBarObject ? scrollBarObject->getComponent<ui::Scrollbar>() : nullptr;
    if (pendingFromBar_ && bar) bar->setValue(pendingPosition_);
    else list->setVerticalNormalizedPosition(pendingPosition_);
    // Clearing the target hands the list to the user; otherwise each frame would pull it back.
    pendingPosition_ = -1;
    return true;
}

void AgeModule::onUpdate() {
    applyPendingPosition();
    if (!Input::backKeyDown()) return;
    // Back belongs to the gate only while its own panel is the one on screen.
    SceneObject* panel = playButton && playButton->transform().parent() ? &playButton->transform().parent()->sceneObject()
                                                                       : &sceneObject();
    // Returning before useBackKey leaves the key press unconsumed.
    if (!panel->activeInHierarchy()) return;
    Input::useBackKey();
    App::quit();
}

}  // namespace cc::VelmoraAge
