#pragma once
// Checks that what the canvases show fits the screen: every shown element (an enabled image or
// text on an active object under an enabled root canvas, not faded out by its groups, with
// something to draw) lies inside the screen, every text fits its box, nothing shown is under
// what is drawn over the canvases (a banner: see SafeArea.h), and no two buttons a finger can
// reach overlap. UI tests run it at many screen
// shapes; the app's --dump-ui prints the same findings.
#include <string>
#include <vector>

namespace cc::ui {

// One line per finding, naming the element by its path ("Canvas/TopBar/Settings"); empty when
// everything fits.
std::vector<std::string> screenFitProblems();

}  // namespace cc::ui
