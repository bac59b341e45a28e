/*
 * Builds the race's whole user interface in code and hands back only the label of the continue
 * button. buildHoverRaceUi makes the canvas and then runs the builders one after another; their
 * order is also the drawing order, so moving a call changes what covers what. Most buttons reach
 * the game through the run manager, while the store's rows and its Back button call their own
 * components. Object names are part of the wiring: the continue button and its text are found
 * again by name after they are built. The MenuSystem object is made last, when the screens already
 * exist.
 */
#include "content/HoverRaceUi.h"

// Inner design: one canvas (1280 x 720 reference) holds the five screens of the menu stack, the
// HUD, the info pop-up and, drawn last so it covers everything, the screen fade. Each part is
// built by its own function; the buttons call the run manager, found when pressed.
#include <functional>
#include <string>

#include "game/menu/MenuWidgets.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/HUD.h"
#include "spaceracer/InfoPopup.h"
#include "spaceracer/MenuScreen.h"
#include "spaceracer/MenuSystem.h"
#include "spaceracer/ShopItem.h"
#include "spaceracer/ShopMenuItem.h"

namespace cc::content {

namespace w = game::widgets;
using namespace cc::spaceracer;

namespace {

// The alpha of 0.88 lets a little of the scene show through the panels.
const Color kPanel(0.1f, 0.2f, 0.45f, 0.88f);
// These are bound as references, so no colour value is read during static initialisation. A copy
// could be taken too early if the widget colours were constructed later in another source file.
const Color& kGo = w::kGreenButton;
const Color& kButton = w::kOrangeButton;
const Color& kSoft = w::kBlueButton;
const Color kGold(1.0f, 0.85f, 0.2f, 1.0f);

// Shows its object's group only while a run is under way (the pause button), so the menus
// never show a button that does nothing.
class WhilePlaying : public Component {
public:
    // Polls the manager every frame, so no event has to announce a pause or the end of a run.
    // Without a manager the group is hidden too. An open continue offer counts as not playing,
    // even while the state still says Playing.
    void onUpdate() override {
        GameSpaceRacerManager* m = GameSpaceRacerManager::instance();
        const bool on = m && m->state == GameState::Playing && !m->continueOffered();
        if (auto* group = getComponent<ui::CanvasGroup>()) {
            group->alpha = on ? 1.0f : 0.0f;
            // Both flags follow the alpha, because an invisible group that still blocked raycasts
            // would swallow presses meant for whatever lies beneath it.
            group->interactable = group->blocksRaycasts = on;
        }
    }
};

// Calls a manager button when the manager exists.
std::function<void()> run(void (GameSpaceRacerManager::*fn)()) {
    // Captures only the member pointer and looks the manager up at each press. The canvas can
    // therefore be built before a manager exists, and a press without one does nothing.
    return [fn] {
        if (GameSpaceRacerManager* m = GameSpaceRacerManager::instance()) (m->*fn)();
    };
}

// Makes a full-canvas object carrying the given screen component. The CanvasGroup goes on first so
// it is already present when the screen component is added. Stretching to the parent lets the
// screen fill a canvas whose shape differs from 1280 x 720.
template <class Screen>
Screen* screenObject(const std::string& name, SceneObject* canvas) {
    SceneObject* o = ui::createElement(name, canvas, {0, 0}, {1280, 720});
    ui::rectTransformOf(*o)->stretchToParent();
    o->addComponent<ui::CanvasGroup>();
    return o->addComponent<Screen>();
}

void buildMainMenu(SceneObject* canvas) {
    auto* s = screenObject<MenuScreen>("MainMenu", canvas);
    SceneObject* o = &s->sceneObject();
    w::panel("TitleBack", o, {0, 230}, {700, 130}, kPanel);
    w::label("Title", o, {0, 245}, {680, 80}, "Hover Race", 64, kGold);
    w::label("Subtitle", o, {0, 195}, {680, 40}, "Steer left and right, fly through the rings!", 26);
    s->defaultUIItem = &w::button("PlayButton", o, {0, 20}, {320, 120}, "Play", kGo, run(&GameSpaceRacerManager::OnStartGamePressed))
                            ->sceneObject();
    w::button("StoreButton", o, {-230, -160}, {260, 90}, "Store", kSoft, run(&GameSpaceRacerManager::OnShowStorePressed));
    w::button("ExitButton", o, {230, -160}, {260, 90}, "Garage", kButton, run(&GameSpaceRacerManager::ExitMode));
}

void buildPauseMenu(SceneObject* canvas) {
    auto* s = screenObject<MenuScreen>("PauseMenu", canvas);
    SceneObject* o = &s->sceneObject();
    w::panel("Back", o, {0, 0}, {560, 420}, kPanel);
    w::label("Title", o, {0, 130}, {500, 80}, "Paused", 56, kGold);
    s->defaultUIItem =
        &w::button("ResumeButton", o, {0, 10}, {320, 100}, "Go on", kGo, run(&GameSpaceRacerManager::ResumeGame))->sceneObject();
    w::button("MenuButton", o, {0, -120}, {320, 90}, "Menu", kButton, run(&GameSpaceRacerManager::OnShowMainMenu));
}

// Builds the results screen and returns the continue button's label, so that the caller can change
// the "1x Continue" it starts with. The result is an empty Ref when the button has no child called
// "Text".
Ref<ui::Text> buildRestartMenu(SceneObject* canvas) {
    auto* s = screenObject<RestartMenu>("RestartMenu", canvas);
    SceneObject* o = &s->sceneObject();
    w::panel("Back", o, {0, 40}, {760, 560}, kPanel);
    // NormalScreen and NewRecordScreen take the same place and size. Each has its own CanvasGroup
    // so that one can be shown without the other; with both visible their texts would overlap.
    SceneObject* normal = ui::createElement("NormalScreen", o, {0, 150}, {700, 200});
    normal->addComponent<ui::CanvasGroup>();
    w::label("DistanceLabel", normal, {-170, 50}, {300, 50}, "Distance", 30);
    w::label("DistanceMeters", normal, {-170, -10}, {300, 70}, "0m", 52, kGold);
    w::label("RecordLabel", normal, {170, 50}, {300, 50}, "Best", 30);
    w::label("RecordMeters", normal, {170, -10}, {300, 70}, "0m", 52);
    SceneObject* best = ui::createElement("NewRecordScreen", o, {0, 150}, {700, 200});
    best->addComponent<ui::CanvasGroup>();
    w::label("NewRecordLabel", best, {0, 50}, {600, 60}, "New record!", 44, kGold);
    w::label("NewRecordMeters", best, {0, -15}, {600, 80}, "0m", 60, kGold);
    w::label("CreditScore", o, {0, 40}, {400, 60}, "+0", 40, kGold);
    ui::Button* cont = w::button("ContinueButton", o, {0, -70}, {420, 100}, "1x Continue", kGo,
                                 run(&GameSpaceRacerManager::OnContinuePressed));
    s->defaultUIItem = &cont->sceneObject();
    w::button("RestartButton", o, {-250, -190}, {220, 90}, "Again", kButton, run(&GameSpaceRacerManager::OnReStartGamePressed));
    w::button("StoreButton", o, {0, -190}, {220, 90}, "Store", kSoft, run(&GameSpaceRacerManager::OnShowStorePressed));
    w::button("MenuButton", o, {250, -190}, {220, 90}, "Menu", kSoft, run(&GameSpaceRacerManager::OnShowMainMenu));
    // Relies on the button widget naming its label "Text". A different name there would give no
    // error here, only an empty Ref.
    Transform* label = cont->transform().find("Text");
    return label ? Ref<ui::Text>(label->sceneObject().getComponent<ui::Text>()) : Ref<ui::Text>();
}

// Builds a truck template from two cubes. With a unit cube centred on its origin, the body spans
// heights 0.15 to 0.85 and the cab 0.75 to 1.35, so the cab sinks 0.1 into the body and leaves no
// gap.
SceneObject* skinModel(const std::string& name, const Color& body, const Color& cab) {
    SceneObject* t = SceneObject::createTemplate(name);
    auto part = [&](const char* n, Vector3 pos, Vector3 scale, const Color& c) {
        SceneObject* p = SceneObject::create(n, t);
        p->transform().setLocalPosition(pos);
        p->transform().setLocalScale(scale);
        p->addComponent<MeshFilter>()->setMesh(MeshShapes::cube());
        // Each part gets a material of its own; sharing one would make the second setColor repaint
        // the first part as well.
        auto m = std::make_shared<Material>("Standard");
        m->setColor(c);
        p->addComponent<MeshRenderer>()->setSharedMaterial(m);
    };
    part("Body", {0, 0.5f, 0}, {1.8f, 0.7f, 2.8f}, body);
    part("Cab", {0, 1.05f, -0.2f}, {1.3f, 0.6f, 1.2f}, cab);
    return t;
}

void storeRow(SceneObject* list, int index, const std::string& title, SceneObject* itemTemplate, bool skin) {
    // Rows are 95 apart and 84 high, which leaves a gap of 11. Indexes 0 to 3 give y = 120, 25,
    // -70 and -165. The fourth row ends at -207, just above the Back button's top edge at -225, so
    // a fifth row would need a new layout.
    const float y = 120.0f - 95.0f * static_cast<float>(index);
    ui::Button* b = w::button("Row" + std::to_string(index), list, {0, y}, {720, 84}, "", Color(1, 1, 1, 0.92f));
    SceneObject* row = &b->sceneObject();
    w::label("Title", row, {-185, 0}, {330, 60}, title, 28, Color(0.15f, 0.2f, 0.35f, 1.0f));
    w::label("CostText", row, {230, 14}, {140, 30}, "Cost", 20);
    w::label("CostNumber", row, {230, -14}, {140, 34}, "", 26);
    ui::Image* overlay = w::panel("DisabledOverlay", row, {0, 0}, {720, 84}, Color(0.2f, 0.2f, 0.3f, 0.6f));
    // The greying lies over the whole row, so it must not catch the pointer or it would stand
    // between the press and the row's button.
    overlay->raycastTarget = false;
    // Over the greying, so the white "not enough credits" stays readable on a row it dims.
    w::label("StatusText", row, {80, 0}, {220, 60}, "", 24);
    ShopMenuItem* item = nullptr;
    // The row is built inactive so the item template is set before it wakes up.
    row->setActive(false);
    if (skin) item = row->addComponent<ShipSkinMenuItem>();
    else item = row->addComponent<ShopMenuItem>();
    item->itemTemplate = itemTemplate;
    // The listener holds a Ref and tests it before the call, so a press with no item behind it is
    // ignored.
    Ref<ShopMenuItem> r(item);
    b->onClick.addListener([r] {
        if (r) r->OnPressed();
    });
    row->setActive(true);
}

void buildStore(SceneObject* canvas) {
    auto* s = screenObject<StoreMenu>("StoreMenu", canvas);
    SceneObject* o = &s->sceneObject();
    w::panel("Back", o, {0, 0}, {820, 640}, kPanel);
    w::label("Title", o, {-180, 270}, {360, 70}, "Store", 50, kGold);
    w::label("CreditLabel", o, {140, 270}, {200, 50}, "Credits", 26);
    w::label("CreditText", o, {300, 270}, {180, 60}, "0", 40, kGold);
    // One truck on sale. The id names the item template, serves as its itemID and, with "Model"
    // added, names the look: "SkinBlue" gives "SkinBlueModel".
    struct Skin {
        const char* id;
        const char* title;
        Color body, cab;
        int cost;
        bool own;
    };
    const Skin skins[] = {{"SkinRed", "Red Truck", Color(0.95f, 0.25f, 0.2f, 1), Color(1, 0.9f, 0.3f, 1), 0, true},
                          {"SkinBlue", "Blue Truck", Color(0.2f, 0.45f, 0.95f, 1), Color(0.9f, 0.95f, 1, 1), 1500, false},
                          {"SkinBug", "Lime Bug", Color(0.5f, 0.9f, 0.2f, 1), Color(0.2f, 0.3f, 0.2f, 1), 3000, false}};
    int index = 0;
    for (const Skin& k : skins) {
        // Each skin needs two templates: this one carries the shop data, and the model template it
        // points to carries the shape and colours.
        SceneObject* t = SceneObject::createTemplate(k.id);
        auto* item = t->addComponent<ShipSkin>();
        item->itemID = k.id;
        item->cost = k.cost;
        item->ownByDefault = k.own;
        item->modelTemplate = skinModel(std::string(k.id) + "Model", k.body, k.cab);
        storeRow(o, index++, k.title, t, true);
    }
    SceneObject* t = SceneObject::createTemplate("DoubleCredits");
    auto* dbl = t->addComponent<CreditMultiplier>();
    dbl->itemID = "DoubleCredits";
    dbl->cost = 1000;
    dbl->isConsumable = true;
    dbl->maxInventoryCount = 2;
    // The loop has left index at 3, so this row lands right below the three skins. Passing false
    // picks the plain ShopMenuItem instead of the skin version.
    storeRow(o, index, "Double credits (1 run)", t, false);
    Ref<StoreMenu> store(s);
    // Back asks the store screen itself to close, not the run manager.
    s->defaultUIItem = &w::button("BackButton", o, {0, -265}, {260, 80}, "Back", kButton, [store] {
                            if (store) store->ExitStore();
                        })->sceneObject();
}

void buildHud(SceneObject* canvas) {
    SceneObject* o = ui::createElement("HUD", canvas, {0, 0}, {360, 200});
    auto* rt = ui::rectTransformOf(*o);
    // Equal anchors pin the HUD to one point, the canvas's top-left corner, and the pivot below
    // makes the HUD's own top-left corner sit there. It keeps its 360 x 200 size on any screen
    // shape.
    rt->anchorMin = rt->anchorMax = Vector2(0.0f, 1.0f);
    rt->pivot = Vector2(0.0f, 1.0f);
    o->addComponent<ui::CanvasGroup>();
    // Children sit around the HUD's centre; the HUD itself hangs from the top-left corner.
    w::panel("Back", o, {0, 0}, {330, 180}, kPanel);
    w::label("DistanceMeters", o, {0, 45}, {300, 60}, "0m", 46, kGold);
    w::label("RecordLabel", o, {-75, -15}, {150, 40}, "Best", 24);
    w::label("RecordMeters", o, {55, -15}, {160, 40}, "0m", 28);
    w::icon("LifeIcon", o, {-75, -60}, {40, 40}, "spaceracer/pic_life");
    w::label("LifesAmount", o, {-15, -60}, {60, 40}, "1", 30);
    o->addComponent<HUD>();
    // The pause button is a child of the canvas, not of the HUD, so it has its own group for
    // WhilePlaying to switch and does not follow the HUD's.
    SceneObject* pause = &w::button("PauseButton", canvas, {560, 300}, {110, 90}, "II", kSoft, [] {
                              if (GameSpaceRacerManager* m = GameSpaceRacerManager::instance())
                                  if (m->state == GameState::Playing && !m->continueOffered()) m->PauseGame();
                          })->sceneObject();
    pause->addComponent<ui::CanvasGroup>();
    pause->addComponent<WhilePlaying>();
}

void buildPopup(SceneObject* canvas, const std::vector<std::shared_ptr<Texture2D>>& pictures) {
    SceneObject* o = ui::createElement("InfoPopup", canvas, {0, 170}, {460, 110});
    o->addComponent<ui::CanvasGroup>();
    ui::Image* back = w::panel("Back", o, {0, 0}, {460, 110}, Color(1, 1, 1, 0.9f));
    // The pop-up only informs, so its background lets presses through to what lies under it.
    back->raycastTarget = false;
    ui::Text* text = w::label("Message", o, {30, 10}, {380, 60}, "", 32, Color(0.15f, 0.2f, 0.4f, 1.0f));
    ui::Image* pic = w::icon("Picture", o, {-180, 0}, {84, 84}, "spaceracer/pic_credits");
    // The countdown bar has a group of its own, so it can be hidden while the message and picture
    // stay.
    SceneObject* countdown = ui::createElement("Countdown", o, {30, -35}, {360, 16});
    countdown->addComponent<ui::CanvasGroup>();
    w::panel("Track", countdown, {0, 0}, {360, 16}, Color(0.8f, 0.85f, 0.95f, 1.0f))->raycastTarget = false;
    // Progress is built after Track and has the same size, so at full width it hides the track
    // completely.
    ui::Image* bar = w::panel("Progress", countdown, {0, 0}, {360, 16}, Color(0.3f, 0.78f, 0.3f, 1.0f));
    bar->raycastTarget = false;
    auto* popup = o->addComponent<InfoPopup>();
    popup->text = text;
    popup->popuppic = pic;
    popup->sprites = pictures;
}

void buildCover(SceneObject* canvas) {
    // The colour itself is fully opaque, which leaves the group's alpha to decide how much of the
    // game shows through. The given size is only a start; stretching makes the cover reach every
    // edge.
    ui::Image* cover = w::panel("ScreenFade", canvas, {0, 0}, {1280, 720}, Color(0.08f, 0.12f, 0.3f, 1.0f));
    ui::rectTransformOf(cover->sceneObject())->stretchToParent();
    cover->sceneObject().addComponent<ui::CanvasGroup>();
}

}  // namespace

// The HUD and pop-up come first so that the menus are drawn over them, and the cover has to stay
// the last child. A new screen belongs between the pop-up and the cover.
HoverRaceUi buildHoverRaceUi(const std::vector<std::shared_ptr<Texture2D>>& pictures) {
    SceneObject* canvas = w::screen("RunCanvas");
    HoverRaceUi out;
    buildHud(canvas);
    buildPopup(canvas, pictures);
    buildMainMenu(canvas);
    buildPauseMenu(canvas);
    out.continueText = buildRestartMenu(canvas);
    buildStore(canvas);
    buildCover(canvas);
    SceneObject* menus = SceneObject::create("MenuSystem");
    auto* system = menus->addComponent<MenuSystem>();
    // The path repeats the names given in buildRestartMenu. If either is renamed alone, the lookup
    // finds nothing and ContinueButton stays unset without any error.
    if (Transform* c = canvas->transform().find("RestartMenu/ContinueButton")) system->ContinueButton = &c->sceneObject();
    return out;
}

}  // namespace cc::content
