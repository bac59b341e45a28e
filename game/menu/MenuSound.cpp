/*
 * Builds two child audio sources, one looping music and one for effects, then hooks a press
 * listener onto the buttons found at start. Presses elsewhere are caught by polling in onUpdate,
 * which passes over buttons so that one press does not sound twice. Both routes end in play.
 */
#include "game/menu/MenuSound.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"

namespace cc::game {

void MenuSound::onStart() {
    SceneObject* m = SceneObject::create("MenuMusic", &sceneObject());
    music_ = m->addComponent<AudioSource>();
    music_->playOnAwake = false;
    music_->loop = true;
    music_->volume = musicVolume;
    music_->clip = Assets::load<AudioClip>(music);
    if (music_->clip) music_->play();
    SceneObject* e = SceneObject::create("MenuButtonSounds", &sceneObject());
    effects_ = e->addComponent<AudioSource>();
    effects_->playOnAwake = false;
    effects_->volume = clickVolume;

    Ref<MenuSound> self(this);
    // Passing true takes in inactive buttons too, so those on panels still closed at start get
    // their sound.
    for (ui::Button* b : SceneObject::findObjectsOfType<ui::Button>(true)) {
        auto named = buttonSounds.find(b->sceneObject().name());
        const std::string clip = named != buttonSounds.end() ? named->second : click;
        // On the press itself: a button that hides on its press (settings) is heard too.
        auto* trigger = b->getComponent<ui::EventTrigger>();
        if (!trigger) trigger = b->sceneObject().addComponent<ui::EventTrigger>();
        trigger->addListener(ui::EventTriggerType::PointerDown, [self, clip](ui::PointerEventData&) {
            if (self) self->play(clip);
        });
    }
}

void MenuSound::onUpdate() {
    if (!tapSound) return;
    std::vector<Vector2> presses;
    if (Input::getMouseButtonDown(0)) presses.push_back(Input::mousePosition());
    // Mouse button 0 supplies the first press; here just fingers with another id are added, so
    // several presses in one frame can each sound.
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && t.fingerId != 0) presses.push_back(t.position);
    for (const Vector2& p : presses) {
        SceneObject* top = ui::EventSystem::raycastTop(p);
        // Buttons make their own sound.
        bool isButton = false;
        // Climbs the parents, because the object hit may be a child inside a button. With nothing
        // hit the loop does not run and the press stays silent.
        for (Transform* t = top ? &top->transform() : nullptr; t && !isButton; t = t->parent())
            isButton = t->sceneObject().getComponent<ui::Button>() != nullptr;
        if (top && !isButton) play(tapSound(*top));
    }
}

void MenuSound::play(const std::string& clip) {
    // An empty name means no sound, and effects_ is unset until onStart has run.
    if (clip.empty() || !effects_) return;
    if (auto c = Assets::load<AudioClip>(clip)) effects_->playOneShot(c);
}

}  // namespace cc::game
