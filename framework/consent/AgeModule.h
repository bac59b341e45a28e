#pragma once
// The age gate's list of birth years (on the age gate canvas "Velmora Age Verification"). When
// first enabled it fills `content` with one entry per year, from the current year down to 1901,
// and scrolls the list to its starting place; the play button stays hidden until a year is
// tapped. The Back key on the gate quits the app (only while the gate's panel is the one shown:
// the consent dialog in front of it takes Back for itself).
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::ui {
class ScrollRect;
}

namespace cc::VelmoraAge {

class CellYear;

class AgeModule : public Component {
public:
    // The last AgeModule created (null once it is gone).
    static AgeModule* Instance();

    std::string storeKey = "VMAVerification";  // where the accepted year is stored
    Ref<SceneObject> content;                   // the list container
    SceneObject* cellYearTemplate = nullptr;    // template of one entry
    Ref<SceneObject> playButton;
    std::vector<Ref<CellYear>> cells;
    Ref<SceneObject> scrollBarObject;  // carries the list's scroll bar
    Ref<CellYear> _cellYear;           // the last entry created
    int _currentYear = 0;

    // The first year the list leaves out: it ends at 1901.
    static constexpr int kFirstYear = 1900;
    // The year the gate counts from: the clock's, or the app's own year when the clock shows
    // one at or before the list's first (an unset clock must not empty the list or divide by
    // its length).
    static int gateYear();
    static constexpr int kFallbackYear = 2026;

    // The entry of a year, null when the list has none.
    CellYear* cellOf(int year) const;
    // Scrolls the list to the year's entry (once the list has been laid out, if it has not).
    void scrollTo(int year);

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

private:
    void buildList();
    ui::ScrollRect* scrollRect() const;
    bool applyPendingPosition();
    bool built_ = false;
    float pendingPosition_ = -1;  // where the list goes once it has been laid out (-1: nowhere)
    bool pendingFromBar_ = false;  // set through the scroll bar (the start) or the list itself
};

}  // namespace cc::VelmoraAge
