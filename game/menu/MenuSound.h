#pragma once
// The menus' sound: a music loop while the menu is open and a sound for every press: each
// button of the scene gets a soft pop when it is pressed down (or the sound `buttonSounds` names for it), and a press
// on anything else asks `tapSound` which sound it makes (level buttons: a pop when open, a low
// "boop" when locked). Buttons are found when the menu starts.
#include <functional>
#include <map>
#include <string>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class AudioSource;
}

namespace cc::game {

class MenuSound : public Component {
public:
    std::string music = "menumusic";
    float musicVolume = 0.4f;
    std::string click = "buttonclick";
    float clickVolume = 0.8f;
    std::map<std::string, std::string> buttonSounds;  // button object name -> clip
    // The clip a press on a non-button object makes (empty: none).
    std::function<std::string(SceneObject& pressed)> tapSound;

    void onStart() override;
    void onUpdate() override;
    void play(const std::string& clip);

    AudioSource* musicSource() const { return music_.get(); }
    AudioSource* effectsSource() const { return effects_.get(); }

private:
    Ref<AudioSource> music_, effects_;
};

}  // namespace cc::game
