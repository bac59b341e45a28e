#pragma once
// A small app for the quit menu, rating prompt and social-network tests: a headless engine
// with a quit scene (0) and a menu scene (1) that has a camera and a canvas, the global
// object with a common query, the local maker server, and the links the app opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/GlobalVariables.h"
#include "platform/engine/Harness.h"
#include "platform/services/Analytics.h"
#include "tests/tools/makerserver/LocalServer.h"

namespace cc::test {

inline constexpr const char* kDialogQuery = "own_apps=&app_name=coconutcup&user_id=device-7&=skipped";

class DialogWorld : public ::testing::Test {
protected:
    DialogWorld();
    ~DialogWorld() override;

    // Frames, waiting briefly for socket activity between them.
    void pump(int frames = 1);
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 3000);
    // Taps the centre of the front-most element or immediate-mode button of that name; fails
    // the test when there is none.
    void tap(const std::string& name);
    void pressBack();  // down one frame, up the next
    int activeScene() const;
    std::vector<std::string> analytics(const std::string& event) const;
    // A canvas with a button that counts its clicks, as a menu behind a dialog has.
    int* menuButtonBehind();

    Harness h;
    std::vector<std::string> opened;  // links opened with the system
    GlobalVariables* global = nullptr;
};

}  // namespace cc::test
