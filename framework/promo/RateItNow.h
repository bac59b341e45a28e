#pragma once
// The five-star rating panel ("RateItNow") behind a rate button of a menu, and its row of star
// buttons (VMStars). The rate button shows once the stored start time has passed (the same
// time the automatic prompt waits for); five stars offer the store page. In the post-ad scene
// the panel opens by itself once (until it was answered), and every answer ends the app a
// second later, as the post-ad's own close would.
#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace cc {

namespace ui {
class Image;
class Text;
}  // namespace ui

class VMStars : public Component {
public:
    std::array<Ref<ui::Image>, 5> starImages;
    Ref<SceneObject> buttonRate, buttonOK;

    // star 0 to 4: the stars up to it light up, "vmstars" = star + 1.
    void click(int star);
};

class RateItNow : public Component {
public:
    double waitMinutes = 15;
    Ref<SceneObject> myPanel, okButton, rateButton, startButton, myEventSystem;
    Ref<ui::Text> textTop, textStar, text1, text2, text3, text4, text5, ok, rateIt;
    bool test = false, debugOn = false, testResetStoredValues = false;

    bool postAdMode = false;
    std::string mylanguage;
    bool dieApp = false;

    void onCreate() override;
    void onStart() override;

    // The rate button: opens the panel.
    void activateRating();
    // The panel's answer: "rate" opens the store page; every other type only closes it.
    void deactivateRating(const std::string& logType);
    void Clicked();
    void setLanguage();
    // The answer text for a star count (1 to 5) shows alone.
    void showAnswer(int stars);
    Routine QuitWait();

private:
    void startSequence();
    void debug(const std::string& line) const;
};

}  // namespace cc
