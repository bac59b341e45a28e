#include "content/RaceLevelScreen.h"

// Inner design. The screen is built in the order it is layered: the top bar, the car controls,
// the start windows, the pause menu and the end screen, each by its own function on one canvas
// laid out for 1280 x 720 and scaled with the screen. Elements are made by three small helpers
// (an object with a rect, a full-screen group, a labelled button); buttons call the level
// controller through call(), which does nothing once the controller is gone. Nothing here keeps
// state of its own: every element is handed to the controller's fields, and a small view
// component copies the texts, images and slider values the level logic sets into the toolkit's
// elements each frame.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelSlider.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cc::content {

using namespace cc::game;

namespace {

// Shows the level's texts, images and slider through the UI toolkit: each frame the toolkit
// elements on the same objects take what the level logic set.
class LevelScreenMirror : public Component {
public:
    void onStart() override { collect(); }
    void onLateUpdate() override {
        for (auto& [from, to] : texts_)
            if (from && to) {
                to->text = from->text;
                to->color = from->color;
            }
        for (auto& [from, to] : images_)
            if (from && to) {
                to->color = from->color;
                to->fillAmount = from->fillAmount;
                to->setEnabled(from->enabled());
                if (from->sprite != sprites_[to.get()]) {
                    sprites_[to.get()] = from->sprite;
                    if (!from->sprite.empty())
                        if (auto t = Assets::load<Texture2D>("ui/" + from->sprite)) to->sprite = t;
                }
            }
        for (auto& [from, to] : sliders_)
            if (from && to && to->value() != from->value) to->setValueWithoutNotify(from->value);
    }

private:
    void collect() {
        for (LevelText* t : sceneObject().getComponentsInChildren<LevelText>(true))
            if (auto* view = t->getComponent<ui::Text>()) texts_.emplace_back(t, view);
        for (LevelImage* i : sceneObject().getComponentsInChildren<LevelImage>(true))
            if (auto* view = i->getComponent<ui::Image>()) images_.emplace_back(i, view);
        for (LevelSlider* sl : sceneObject().getComponentsInChildren<LevelSlider>(true))
            if (auto* view = sl->getComponent<ui::Slider>()) {
                Ref<LevelSlider> model(sl);
                view->onValueChanged.addListener([model](float v) {
                    if (model) model->value = v;
                });
                sliders_.emplace_back(sl, view);
            }
    }
    std::vector<std::pair<Ref<LevelText>, Ref<ui::Text>>> texts_;
    std::vector<std::pair<Ref<LevelImage>, Ref<ui::Image>>> images_;
    std::vector<std::pair<Ref<LevelSlider>, Ref<ui::Slider>>> sliders_;
    std::map<const ui::Image*, std::string> sprites_;
};

struct Anchor {
    Vector2 at{0.5f, 0.5f};
};
constexpr Anchor kCenter{{0.5f, 0.5f}}, kTop{{0.5f, 1.0f}}, kTopLeft{{0.0f, 1.0f}}, kTopRight{{1.0f, 1.0f}},
    kBottomLeft{{0.0f, 0.0f}}, kBottomRight{{1.0f, 0.0f}}, kBottom{{0.5f, 0.0f}};

SceneObject* uiObject(const std::string& name, SceneObject* parent, bool active = true, Vector2 pos = {0, 0},
                      Vector2 size = {100, 100}, Anchor anchor = kCenter) {
    SceneObject* o = ui::createElement(name, parent, pos, size);
    if (auto* rt = ui::rectTransformOf(*o)) {
        rt->anchorMin = rt->anchorMax = anchor.at;
        rt->pivot = anchor.at;
    }
    o->setActive(active);
    return o;
}

// A full-screen group.
SceneObject* uiGroup(const std::string& name, SceneObject* parent, bool active = true) {
    SceneObject* o = ui::createElement(name, parent);
    if (auto* rt = ui::rectTransformOf(*o)) rt->stretchToParent();
    o->setActive(active);
    return o;
}

LevelText* uiText(const std::string& name, SceneObject* parent, const std::string& text = "", Vector2 pos = {0, 0},
                  Vector2 size = {400, 60}, int fontSize = 28, Anchor anchor = kCenter) {
    SceneObject* o = uiObject(name, parent, true, pos, size, anchor);
    auto* t = o->addComponent<LevelText>();
    t->text = text;
    auto* view = o->addComponent<ui::Text>();
    view->text = text;
    view->fontSize = fontSize;
    view->alignment = ui::TextAnchor::MiddleCenter;
    view->raycastTarget = false;
    return t;
}

LevelImage* uiImage(const std::string& name, SceneObject* parent, const std::string& sprite, Vector2 pos, Vector2 size,
                    Anchor anchor = kCenter, Color color = Color(1, 1, 1, 1), bool active = true) {
    SceneObject* o = uiObject(name, parent, active, pos, size, anchor);
    auto* img = o->addComponent<LevelImage>();
    img->color = color;
    img->sprite = sprite;
    auto* view = o->addComponent<ui::Image>();
    view->color = color;
    if (!sprite.empty()) view->sprite = Assets::load<Texture2D>("ui/" + sprite);
    return img;
}

SceneObject* uiButton(const std::string& name, SceneObject* parent, const std::string& caption, Vector2 pos, Vector2 size,
                      std::function<void()> onClick, Anchor anchor = kCenter, bool active = true) {
    LevelImage* img = uiImage(name, parent, "button", pos, size, anchor, Color(1, 1, 1, 1), active);
    SceneObject* o = &img->sceneObject();
    o->addComponent<ui::Button>()->onClick.addListener(std::move(onClick));
    if (!caption.empty()) {
        LevelText* label = uiText(name + "Label", o, caption, {0, 0}, size, 26);
        if (auto* rt = ui::rectTransformOf(label->sceneObject())) rt->stretchToParent();
    }
    return o;
}

const Color kPanelTint(0.1f, 0.15f, 0.3f, 0.85f);

using LevelOp = void (DaveDevudiLevelControl::*)();

// A button action that calls the level controller while it exists.
std::function<void()> call(DaveDevudiLevelControl& level, LevelOp op) {
    Ref<DaveDevudiLevelControl> lc(&level);
    return [lc, op] {
        if (lc) (lc.get()->*op)();
    };
}

SceneObject* makeCanvas() {
    if (!SceneObject::findObjectOfType<ui::EventSystem>()) SceneObject::create("EventSystem")->addComponent<ui::EventSystem>();
    SceneObject* canvas = SceneObject::create("Canvas");
    auto* canvasComp = canvas->addComponent<ui::Canvas>();
    canvasComp->uiScaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
    canvasComp->referenceResolution = Vector2(1280, 720);
    canvasComp->matchWidthOrHeight = 0.5f;
    // The clock, coins, pause and pedals stay beside the banner, never under it.
    canvasComp->fitSafeArea = true;
    canvas->addComponent<ui::RectTransform>();
    canvas->addComponent<ui::GraphicRaycaster>();
    return canvas;
}

void sendToCamera(const char* message) {
    if (SceneObject* camera = SceneObject::findWithTag("MainCamera")) camera->sendMessage(message);
}

// The race's buttons on the keyboard too: H honks, V switches the view, B boosts.
class RaceKeys : public Component {
public:
    Ref<DaveDevudiLevelControl> level;
    void onUpdate() override {
        if (!level || !level->GameStartet) return;
        if (Input::getKeyDown(KeyCode::H)) level->Horn();
        if (Input::getKeyDown(KeyCode::V)) sendToCamera("SwitchView");
        if (Input::getKeyDown(KeyCode::B) && level->currentCar) level->currentCar->sceneObject().sendMessage("BoostActive");
    }
};

// On a narrow screen (a phone held upright) the clock drops to a second row under the coins and
// the points, so the three readouts never run into each other.
class TopBarFit : public Component {
public:
    static constexpr float kNarrowWidth = 1000;   // canvas units
    static constexpr float kSecondRowDrop = 80;  // canvas units
    Ref<ui::Canvas> canvas;
    std::vector<Ref<ui::RectTransform>> clock;  // the clock's plate, icon and text

    void onStart() override {
        for (const auto& rt : clock)
            if (rt) wide_.push_back(rt->anchoredPosition);
        apply();
    }
    void onLateUpdate() override { apply(); }

private:
    void apply() {
        if (!canvas || wide_.size() != clock.size()) return;
        const bool narrow = canvas->rootLayout().rect.width < kNarrowWidth;
        for (size_t i = 0; i < clock.size(); ++i)
            if (clock[i]) clock[i]->anchoredPosition = wide_[i] - Vector2(0, narrow ? kSecondRowDrop : 0);
    }
    std::vector<Vector2> wide_;
};

// A soft dark plate under a readout: the white numbers must read on every level, the sand's
// pale sky and the ice's white one too. Made before the readout, so it is drawn under it.
SceneObject* uiReadoutPlate(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, Anchor anchor) {
    SceneObject* o = uiObject(name, parent, true, pos, size, anchor);
    auto* img = o->addComponent<ui::Image>();
    img->sprite = Assets::load<Texture2D>("ui/button");
    img->color = Color(0.05f, 0.08f, 0.16f, 0.6f);
    img->raycastTarget = false;
    return o;
}

// Clock, coins, points and the pause button along the top.
void buildTopBar(DaveDevudiLevelControl& level, SceneObject* canvas) {
    SceneObject* gameUI = uiGroup("GameUI", canvas);
    SceneObject* clockPlate = uiReadoutPlate("ClockPlate", gameUI, {-30, -8}, {300, 72}, kTop);
    uiReadoutPlate("CoinPlate", gameUI, {10, -10}, {350, 64}, kTopLeft);
    uiReadoutPlate("PointPlate", gameUI, {-100, -10}, {280, 64}, kTopRight);
    LevelImage* clockIcon = uiImage("ClockIcon", gameUI, "clock", {-110, -20}, {48, 48}, kTop);
    LevelText* timeText = uiText("TimeText", gameUI, "", {0, -12}, {220, 64}, 44, kTop);
    auto* fit = gameUI->addComponent<TopBarFit>();
    fit->canvas = canvas->getComponent<ui::Canvas>();
    fit->clock = {ui::rectTransformOf(*clockPlate), ui::rectTransformOf(clockIcon->sceneObject()),
                  ui::rectTransformOf(timeText->sceneObject())};
    uiImage("CoinIcon", gameUI, "coin", {20, -20}, {44, 44}, kTopLeft);
    LevelText* coinText = uiText("CoinText", gameUI, "", {70, -16}, {280, 52}, 30, kTopLeft);
    LevelText* pointText = uiText("PointText", gameUI, "", {-110, -16}, {260, 52}, 30, kTopRight);
    SceneObject* menuButton = uiObject("MenuButton", gameUI, true, {-20, -20}, {72, 72}, kTopRight);
    menuButton->addComponent<ui::Image>()->sprite = Assets::load<Texture2D>("ui/pause");
    Ref<DaveDevudiLevelControl> lc(&level);
    menuButton->addComponent<ui::EventTrigger>()->addListener(
        ui::EventTriggerType::PointerDown, [lc](ui::PointerEventData&) {
            if (lc) lc->MenuButtonPressed();
        });
    // Below the pause button: the driver's view and the horn.
    uiButton("ViewButton", gameUI, "View", {-20, -110}, {84, 72}, [] { sendToCamera("SwitchView"); }, kTopRight);
    uiButton("HornButton", gameUI, "Honk", {-20, -200}, {84, 72}, call(level, &DaveDevudiLevelControl::Horn), kTopRight);
    level.GameUI = gameUI;
    level.MenuButton = menuButton;
    level.PointText = pointText;
    level.CoinText = coinText;
    level.TimeText = timeText;
    level.SpecialTarget = gameUI;
    level.CoinTarget = coinText->sceneObject();
    level.PointsTarget = pointText->sceneObject();
    level.TimeTarget = timeText->sceneObject();
    // The pause button is not one of the objects shown only while racing: it comes and goes with
    // the top bar, so a child can pause from the screen in every countdown, after a continue too.
}

// Pedals, steering wheel and Reset; they feed the car the way the keys do.
void buildCarControls(DaveDevudiLevelControl& level, SceneObject* canvas, RaceCar* car) {
    SceneObject* carUI = uiGroup("CarUI", canvas, false);
    auto* gas = uiImage("gas", carUI, "button_round", {-40, 40}, {150, 150}, kBottomRight, Color(0.3f, 0.9f, 0.3f, 0.8f));
    auto* brake = uiImage("brake", carUI, "button_round", {-220, 40}, {120, 120}, kBottomRight, Color(0.95f, 0.3f, 0.3f, 0.8f));
    auto* wheelStart = uiImage("SteeringWheel", carUI, "wheel", {40, 40}, {200, 200}, kBottomLeft, Color(1, 1, 1, 0.8f));
    Ref<RaceCar> carRef(car);
    auto hold = [carRef](SceneObject& pedal, float RaceCar::*input) {
        auto* trigger = pedal.addComponent<ui::EventTrigger>();
        trigger->addListener(ui::EventTriggerType::PointerDown, [carRef, input](ui::PointerEventData&) {
            if (carRef) carRef.get()->*input = 1.0f;
        });
        trigger->addListener(ui::EventTriggerType::PointerUp, [carRef, input](ui::PointerEventData&) {
            if (carRef) carRef.get()->*input = 0.0f;
        });
    };
    hold(gas->sceneObject(), &RaceCar::throttleInput);
    hold(brake->sceneObject(), &RaceCar::brakeInput);
    {
        auto* trigger = wheelStart->sceneObject().addComponent<ui::EventTrigger>();
        // Turning the wheel: sideways from where it was grabbed.
        auto steerTo = [carRef](ui::PointerEventData& d) {
            if (!carRef || !carRef->steerWithWheel) return;
            carRef->steerInput = std::clamp((d.position.x - d.pressPosition.x) / 80.0f, -1.0f, 1.0f);
        };
        trigger->addListener(ui::EventTriggerType::PointerDown, steerTo);
        trigger->addListener(ui::EventTriggerType::Drag, steerTo);
        trigger->addListener(ui::EventTriggerType::PointerUp, [carRef](ui::PointerEventData&) {
            if (carRef) carRef->steerInput = 0.0f;
        });
    }
    // The boost bar's button, above the gas pedal.
    uiButton("BoostButton", carUI, "Boost", {-40, 215}, {150, 80}, [carRef] {
        if (carRef) carRef->sceneObject().sendMessage("BoostActive");
    }, kBottomRight);
    SceneObject* resetButton =
        uiButton("ResetButton", carUI, "Reset", {0, 40}, {180, 70}, call(level, &DaveDevudiLevelControl::ResetCar), kBottom, false);
    level.CarUI = carUI;
    level.ResetButton = resetButton;
    level.MobileControlStart = {Ref<LevelImage>(wheelStart)};
    level.gas = gas;
    level.brake = brake;
}

// The countdown, the stabilisation-mode window and the hint shown before the start.
void buildStartWindows(DaveDevudiLevelControl& level, SceneObject* canvas) {
    SceneObject* countHolder = uiGroup("CountDownHolder", canvas, false);
    LevelText* countDown = uiText("CountDown", countHolder, "", {0, 40}, {400, 200}, 150);

    // 700 units wide: the narrowest canvas (a phone held upright) is 720.
    SceneObject* modeWindow = uiObject("StabilizerWindow", canvas, false, {0, -40}, {700, 300});
    modeWindow->addComponent<ui::Image>()->color = kPanelTint;
    uiText("ModeTitle", modeWindow, "Stabilisation", {0, 100}, {660, 60}, 36);
    uiButton("NoStabilisationButton", modeWindow, "None", {-240, -30}, {210, 90}, call(level, &DaveDevudiLevelControl::SetNoStabilisation));
    uiButton("MediumStabilisationButton", modeWindow, "Medium", {0, -30}, {210, 90}, call(level, &DaveDevudiLevelControl::SetMediumStabilisation));
    uiButton("HardStabilisationButton", modeWindow, "Hard", {240, -30}, {210, 90}, call(level, &DaveDevudiLevelControl::SetHardStabilisation));
    SceneObject* hint = uiObject("HintWindow", canvas, false, {0, 210}, {700, 90});
    hint->addComponent<ui::Image>()->color = kPanelTint;
    uiText("HintText", hint, "Collect the coins before the clock runs out!", {0, 0}, {680, 80}, 28);
    level.CountDownHolder = countHolder;
    level.CountDown = countDown;
    level.StabilizerWindow = modeWindow;
    level.HintWindow = hint;
}

// The pause menu: resume, restart, main menu, and the steering choice with its sensitivity.
// The panel is a column sized to the rows it shows: a desktop, where the steering choice is
// hidden, gets a short panel rather than one with an empty lower half.
void buildPauseMenu(DaveDevudiLevelControl& level, SceneObject* canvas) {
    SceneObject* menuUI = uiObject("MenuUI", canvas, false, {0, 0}, {820, 520});
    menuUI->addComponent<ui::Image>()->color = kPanelTint;
    auto* column = menuUI->addComponent<ui::VerticalLayoutGroup>();
    column->padding = {0, 0, 15, 30};
    column->spacing = 22;
    column->childAlignment = ui::TextAnchor::UpperCenter;
    menuUI->addComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    uiText("PauseTitle", menuUI, "Pause", {0, 0}, {600, 70}, 44);
    SceneObject* buttons = uiObject("PauseButtons", menuUI, true, {0, 0}, {780, 80});
    uiButton("ResumeButton", buttons, "Resume", {-250, 0}, {220, 80}, call(level, &DaveDevudiLevelControl::UnpauseGame));
    uiButton("RestartButton", buttons, "Restart", {0, 0}, {220, 80}, call(level, &DaveDevudiLevelControl::RestartLevel));
    uiButton("MainMenuButton", buttons, "Menu", {250, 0}, {220, 80}, call(level, &DaveDevudiLevelControl::GoToMainScene));
    SceneObject* controlMenu = uiObject("ControlMenu", menuUI, true, {0, 0}, {780, 280});
    uiText("ControlTitle", controlMenu, "Steering", {0, 110}, {600, 50}, 30);
    LevelImage* tiltImage =
        uiButton("TiltButton", controlMenu, "Tilt", {-150, 30}, {240, 80}, call(level, &DaveDevudiLevelControl::SetTiltControl))
            ->getComponent<LevelImage>();
    LevelImage* wheelImage = uiButton("WheelButton", controlMenu, "Wheel", {150, 30}, {240, 80},
                                      call(level, &DaveDevudiLevelControl::SetSteeringWheelControl))
                                 ->getComponent<LevelImage>();
    uiText("SensitivityLabel", controlMenu, "Sensitivity", {0, -45}, {400, 40}, 24);
    constexpr float kTrackHeight = 40, kKnob = 56;  // canvas units
    SceneObject* sliderObj = uiObject("TiltSensivity", controlMenu, true, {0, -95}, {500, kTrackHeight});
    sliderObj->addComponent<ui::Image>()->color = Color(1, 1, 1, 0.5f);
    auto* slider = sliderObj->addComponent<LevelSlider>();
    // The slider stretches its knob over the track's height: the knob's own height is what it
    // adds to the track, so the dot stays round on every screen.
    SceneObject* handle = uiObject("Handle", sliderObj, true, {0, 0}, {kKnob, kKnob - kTrackHeight});
    handle->addComponent<ui::Image>()->sprite = Assets::load<Texture2D>("ui/dot");
    auto* sliderView = sliderObj->addComponent<ui::Slider>();
    sliderView->handleRect = ui::rectTransformOf(*handle);
    sliderView->setValueWithoutNotify(0.5f);
    level.MenuUI = menuUI;
    level.ControlMenu = controlMenu;
    level.TiltImage = {Ref<LevelImage>(tiltImage)};
    level.WheelImage = {Ref<LevelImage>(wheelImage)};
    level.TiltSensivity = slider;
}

// The end screen: message, stars, coins and points, the record note, next / retry / menu and
// the continue offer.
void buildEndScreen(DaveDevudiLevelControl& level, SceneObject* canvas) {
    SceneObject* endUI = uiObject("LevelCompletetUI", canvas, false, {0, 0}, {860, 600});
    endUI->addComponent<ui::Image>()->color = kPanelTint;
    LevelText* message = uiText("MessageText", endUI, "", {0, 240}, {800, 80}, 56);
    for (int i = 0; i < 3; ++i) {
        uiImage("StarSlot" + std::to_string(i + 1), endUI, "star_empty", {-150.0f + 150.0f * i, 130}, {120, 120});
        level.Stars.emplace_back(&uiImage("Star" + std::to_string(i + 1), endUI, "star", {-150.0f + 150.0f * i, 130},
                                          {120, 120}, kCenter, Color(1, 1, 1, 1), false)
                                      ->sceneObject());
    }
    auto* completeImage = uiImage("LevelCompleteImage", endUI, "", {-330, 130}, {110, 110});
    LevelText* endCoins = uiText("EndCoinText", endUI, "", {-120, 40}, {240, 60}, 40);
    LevelText* endPoints = uiText("EndPointText", endUI, "", {140, 40}, {300, 60}, 40);
    LevelText* feedback = uiText("CoinAmoutFeedBack", endUI, "", {0, -20}, {600, 60}, 40);
    SceneObject* recordFeedback = &uiText("RecordFeedBack", endUI, "Record!", {300, 220}, {200, 50}, 30)->sceneObject();
    recordFeedback->setActive(false);
    auto* ring = uiImage("TimerCircle", endUI, "dot", {340, -200}, {90, 90}, kCenter, Color(1, 0.85f, 0.2f, 1));
    if (auto* ringView = ring->getComponent<ui::Image>()) ringView->type = ui::ImageType::Filled;
    SceneObject* nextButton = uiButton("NextButton", endUI, "Next", {180, -200}, {220, 90},
                                       call(level, &DaveDevudiLevelControl::LoadNextLevel), kCenter, false);
    uiButton("EndRestartButton", endUI, "Retry", {-60, -200}, {200, 90}, call(level, &DaveDevudiLevelControl::RestartLevel));
    uiButton("EndMenuButton", endUI, "Menu", {-290, -200}, {200, 90}, call(level, &DaveDevudiLevelControl::GoToMainScene));
    // The continue offer sits between the coin count and the button row, clear of both.
    SceneObject* continueMenu = uiObject("ContinueMenu", endUI, false, {0, -100}, {600, 90});
    uiButton("ContinueButton", continueMenu, "Continue", {0, 0}, {280, 90}, call(level, &DaveDevudiLevelControl::Continue));
    level.LevelCompletetUI = endUI;
    level.MessageText = message;
    level.LevelCompleteImage = completeImage;
    level.EndCoinText = endCoins;
    level.EndPointText = endPoints;
    level.CoinAmoutFeedBack = feedback;
    level.RecordFeedBack = recordFeedback;
    level.timercircle = {Ref<LevelImage>(ring)};
    level.NextButton = nextButton;
    level.ContinueMenu = continueMenu;
}

}  // namespace

SceneObject* buildRaceLevelScreen(DaveDevudiLevelControl& level, RaceCar* car) {
    SceneObject* canvas = makeCanvas();
    buildTopBar(level, canvas);
    buildCarControls(level, canvas, car);
    buildStartWindows(level, canvas);
    buildPauseMenu(level, canvas);
    buildEndScreen(level, canvas);
    // Templates the controller copies: the flying point text and the respawn effect.
    SceneObject* popup = SceneObject::createTemplate("TextFeedBack");
    popup->addComponent<LevelText>();
    level.PointFeedBack = popup;
    level.RespawnEffect = SceneObject::createTemplate("RespawnEffect");
    level.canvas = canvas;
    canvas->addComponent<LevelScreenMirror>();
    canvas->addComponent<RaceKeys>()->level = &level;
    return canvas;
}

}  // namespace cc::content
