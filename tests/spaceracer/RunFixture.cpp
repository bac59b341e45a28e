/*
 * Builds a complete run scene without asset files and steps it to the moments tests care about.
 * buildRunScene makes the templates first because sections refer to them, then the generator,
 * craft, screens and sound, and the run manager last. Objects are tied together largely by name,
 * so renaming one here can break a lookup elsewhere. startRun and stepToRestartScreen then advance
 * frames until the manager's state and the visible objects both show that the moment has come.
 */
#include "tests/spaceracer/RunFixture.h"

#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "spaceracer/HUD.h"
#include "spaceracer/InfoPopup.h"
#include "spaceracer/MenuScreen.h"
#include "spaceracer/MenuSystem.h"
#include "spaceracer/PowerupCollectable.h"
#include "spaceracer/PowerupManager.h"
#include "spaceracer/PowerupSpawner.h"
#include "spaceracer/SoundManager.h"
#include "spaceracer/SpacerRacerPowerup.h"

namespace cc::test {

using namespace cc::spaceracer;

namespace {
ui::Text* text(const std::string& name, SceneObject* parent) {
    return ui::createElement(name, parent)->addComponent<ui::Text>();
}

template <class Screen>
Screen* screen(const std::string& name, SceneObject* canvas) {
    SceneObject* o = ui::createElement(name, canvas, {0, 0}, {1280, 720});
    return o->addComponent<Screen>();
}

std::shared_ptr<AudioClip> clip(const std::string& name, float seconds) {
    // Zero samples in one channel at 8000 per second, so 0.3 s takes 2400 samples. The clip is
    // silent but has a real length, which lets code that waits for a sound to end work normally.
    return AudioClip::fromPcm(name, std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 0), 1, 8000);
}

SceneObject* block(const std::string& name, bool wall) {
    SceneObject* t = SceneObject::createTemplate(name);
    if (wall) {
        SceneObject* w = SceneObject::create("Wall", t);
        w->transform().setLocalPosition(Vector3(0, 1, 0));
        // As wide as the 64 between columns, so neighbouring walls leave no gap. Centred at height
        // 1 and 4 high, it spans -1 to 3, with the craft's height of 1 in the middle.
        w->addComponent<BoxCollider>()->setSize(Vector3(64, 4, 1));
    }
    SceneObject* p = SceneObject::create("Spawn", t);
    p->transform().setLocalPosition(Vector3(0, 0, -20));
    p->addComponent<PowerupSpawnPoint>();
    return t;
}
}  // namespace

SceneObject* makeRingTemplate(const std::string& name, std::function<void(SceneObject&)> addKind) {
    SceneObject* t = SceneObject::createTemplate(name);
    t->addComponent<PowerupCollectable>();
    t->addComponent<SphereCollider>()->setRadius(1.5f);
    SceneObject::create("Look", t);
    SceneObject::create("Glow", t)->addComponent<MeshRenderer>();
    // The kind goes on a child of its own, and the callback decides which component that is. This
    // keeps the collider and pick-up setup the same for all kinds.
    addKind(*SceneObject::create("Powerup", t));
    return t;
}

RunScene buildRunScene(const SectionMaker& sections, const PlayerMaker& makePlayer) {
    RunScene s;
    // Filled in before `sections` is called, since section makers read these templates from the
    // scene.
    s.open = block("Open", false);
    s.wall = block("Wall", true);
    s.ring = ringTemplateOf<BonusCredits>("Bonus");

    SceneObject* gen = SceneObject::create("LevelXManager");
    s.level = gen->addComponent<LevelXManager>();
    // Creation order sets the section numbers: this is 0, Calm is 1, and those from `sections`
    // follow. Adding a child before these two would shift the numbers.
    auto* drift = SceneObject::create("MenuDrift", gen)->addComponent<ConstantSection>();
    drift->block = s.open;
    drift->isInfinite = true;
    auto* calm = SceneObject::create("Calm", gen)->addComponent<ConstantSection>();
    calm->block = s.open;
    calm->length = 3;
    if (sections) {
        // The maker sees a half-built scene: templates and level are set, but manager and craft
        // are still null.
        sections(*gen, s);
    } else {
        // With no maker given, the craft runs into a wall soon after the three calm rows, which
        // the crash tests rely on.
        auto* walls = SceneObject::create("Walls", gen)->addComponent<ConstantSection>();
        walls->block = s.wall;
        walls->isInfinite = true;
    }

    SceneObject* craft = SceneObject::create("Craft");
    craft->transform().setPosition(Vector3(0, 1, 0));
    // A custom maker must return the component it added, because the next line uses it without a
    // null check.
    s.craft = makePlayer ? makePlayer(*craft) : craft->addComponent<PlayerControl>();
    s.craft->aisteer = true;  // steered by the test

    SceneObject* canvas = ui::createElement("Canvas", nullptr);
    screen<MenuScreen>("MainMenu", canvas);
    screen<MenuScreen>("PauseMenu", canvas);
    // Screens with parts wake up once the parts exist.
    SceneObject* restart = ui::createElement("RestartMenu", canvas, {0, 0}, {1280, 720});
    restart->setActive(false);
    SceneObject* normal = ui::createElement("NormalScreen", restart);
    text("DistanceMeters", normal);
    text("RecordMeters", normal);
    SceneObject* best = ui::createElement("NewRecordScreen", restart);
    text("NewRecordMeters", best);
    text("CreditScore", restart);
    SceneObject* cont = ui::createElement("ContinueButton", restart);
    // Added while the object is inactive and after its texts, so waking is put off until the
    // activation below, when the children can be found. StoreMenu follows the same order.
    restart->addComponent<RestartMenu>();
    restart->setActive(true);
    SceneObject* store = ui::createElement("StoreMenu", canvas, {0, 0}, {1280, 720});
    store->setActive(false);
    text("CreditText", store);
    store->addComponent<StoreMenu>();
    store->setActive(true);
    SceneObject* hud = ui::createElement("HUD", canvas);
    for (const char* n : {"DistanceMeters", "RecordMeters", "LifesAmount"}) text(n, hud);
    hud->addComponent<HUD>();
    SceneObject* popup = ui::createElement("InfoPopup", canvas);
    text("Message", popup);
    popup->addComponent<InfoPopup>();
    SceneObject* cover = ui::createElement("ScreenFade", canvas);
    cover->addComponent<ui::CanvasGroup>();
    auto* menus = SceneObject::create("MenuSystem")->addComponent<MenuSystem>();
    menus->ContinueButton = cont;

    SceneObject::create("PowerupManager")->addComponent<PowerupManager>();
    auto* sound = SceneObject::create("SoundManager")->addComponent<SoundManager>();
    for (const char* n : {"ButtonPress", "ButtonInvalid", "Pause", "Explosion", "Collect"}) sound->sounds.push_back(clip(n, 0.3f));
    for (const char* n : {"IntroLoop", "Track"}) sound->music.push_back(clip(n, 5.0f));

    s.manager = SceneObject::create("GameManager")->addComponent<GameSpaceRacerManager>();
    // Must match the name of a clip in the sound manager's music list above.
    s.manager->gameclips = {"Track"};
    return s;
}

// Also used after a continue: the state is then no longer InMenus, so nothing is pressed and it
// just waits. The craft must be active as well, because the state can already be Playing while the
// craft is still hidden after a crash.
void startRun(Harness& h, const RunScene& s) {
    h.step(2);  // starts run; the menus come up
    if (s.manager->state == GameState::InMenus) s.manager->OnStartGamePressed();
    h.stepUntil([&] { return s.manager->state == GameState::Playing && s.craft->sceneObject().activeSelf(); }, 600);
}

bool stepToRestartScreen(Harness& h, const RunScene& s, int maxFrames) {
    // Looks the screen up with inactive objects included, since it is hidden during play.
    // Visibility alone is not enough: either the continue is on offer or the run is dead. Returns
    // false if maxFrames pass first.
    return h.stepUntil(
        [&] {
            SceneObject* r = SceneObject::findIncludingInactive("RestartMenu");
            return r && r->activeInHierarchy() && (s.manager->continueOffered() || s.manager->state == GameState::Dead);
        },
        maxFrames);
}

}  // namespace cc::test
