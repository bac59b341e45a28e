#pragma once
// Where the active user-interface elements are on screen, for scripted taps by name and for
// the element dump of a command-line run. Boxes are in screen pixels with the origin top-left
// (as a screenshot reads), the bounding box of the element's rotated and scaled rect.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cc::ui {

struct UiElementBox {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
};

// Every element active in the hierarchy under an enabled root canvas, in draw order (back to
// front; the canvas roots included).
std::vector<UiElementBox> activeUiElements();
// The centre of the front-most active element of that name: a button of the immediate-mode
// GUI with that text, else an element of the canvases.
std::optional<Vector2> uiElementCentre(const std::string& name);
// "ui <name> <x> <y> <w> <h>" per element, whole pixels.
std::string formatUiDump(const std::vector<UiElementBox>& boxes);

}  // namespace cc::ui
