#include "content/MainMenuScene.h"

#include <memory>

#include "content/CarCatalogue.h"
#include "content/ConsentSettingsPanel.h"
#include "content/HideWhileShown.h"
#include "content/LevelSelectionScene.h"
#include "framework/consent/ConsentTexts.h"
#include "framework/consent/VMGDPRSettings.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/VelmoraLevelLogs.h"
#include "game/cars/CarMatChanger.h"
#include "game/cars/CarMeshHandler.h"
#include "game/level/RaceProgress.h"
#include "game/menu/CarTurntable.h"
#include "game/menu/DaveDevudiMain.h"
#include "game/menu/MenuAutopilot.h"
#include "game/menu/MenuSound.h"
#include "game/menu/MenuWidgets.h"
#include "framework/promo/SpotSetup.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cc::content {

namespace w = game::widgets;

namespace {
const Color kSea(0.25f, 0.65f, 0.85f, 1.0f);
const Color kSand(0.96f, 0.86f, 0.58f, 1.0f);
const Color kPalm(0.55f, 0.36f, 0.2f, 1.0f);
const Color& kButton = w::kOrangeButton;
const Color kGreen(0.3f, 0.75f, 0.3f, 1.0f);
const Color kPanel(0.1f, 0.2f, 0.4f, 0.85f);

SceneObject* solid(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos) {
    SceneObject* o = SceneObject::create(name);
    o->transform().setPosition(pos);
    o->addComponent<MeshFilter>()->setMesh(std::move(mesh));
    o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return o;
}

// The island with the car's stand, the camera and the sun.
game::CarMeshHandler* buildGarage(game::DaveDevudiMain& menu) {
    SceneObject* cam = SceneObject::create("Main Camera");
    auto* camera = cam->addComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kSea;
    cam->transform().setPosition(Vector3(0.0f, 2.6f, -7.5f));
    cam->transform().lookAt(Vector3(0.0f, 0.6f, 0.0f));
    SceneObject* sun = SceneObject::create("Directional Light");
    auto* light = sun->addComponent<Light>();
    light->intensity = 1.1f;
    light->shadowsChosen = true;  // the garage never draws a shadow map
    sun->transform().setLocalEulerAngles(Vector3(50.0f, -30.0f, 0.0f));

    auto track = std::make_shared<Material>();
    auto pillar = std::make_shared<Material>();
    menu.TrackMaterial = track;
    menu.PillarMaterial = pillar;
    menu.TrackColor = kSand;
    menu.PillarColor = kPalm;
    solid("Island", MeshShapes::cylinder(9.0f, 0.4f), track, Vector3(0.0f, -0.4f, 0.0f));
    solid("Stand", MeshShapes::cylinder(2.4f, 0.2f), pillar, Vector3(0.0f, -0.1f, 0.0f));
    // Palms behind the stand: trunks in the island's pillar colour, green fronds. Plain pillars
    // stand in when the generated palm is missing.
    const Vector3 palms[3] = {{-5.5f, -0.2f, 4.0f}, {0.8f, -0.2f, 7.0f}, {5.8f, -0.2f, 4.5f}};
    auto palmMesh = Assets::load<Mesh>("meshes/palm");
    auto fronds = std::make_shared<Material>("Vertex Color");
    for (int i = 0; i < 3; ++i) {
        if (!palmMesh) {
            solid("Pillar", MeshShapes::cylinder(0.25f, 4.0f), pillar, palms[i] + Vector3(0.0f, 2.0f, 0.0f));
            continue;
        }
        SceneObject* palm = solid("Palm", palmMesh, pillar, palms[i]);
        palm->getComponent<MeshRenderer>()->setSharedMaterials({pillar, fronds});
        palm->transform().setLocalEulerAngles(Vector3(0.0f, 70.0f * static_cast<float>(i) + 20.0f, 0.0f));
        palm->transform().setLocalScale(Vector3(0.85f + 0.1f * static_cast<float>(i % 2)));
    }

    SceneObject* car = SceneObject::create("GarageCar");
    car->addComponent<game::CarTurntable>();
    return installCarCatalogue(car, true);
}
}  // namespace

void buildMainMenuScene() {
    SceneObject* manager = SceneObject::create("MainMenu");
    auto* menu = manager->addComponent<game::DaveDevudiMain>();
    menu->LevelToLoad = kLevelSelectionSceneName;
    menu->racelevel = game::racescene::sceneName(1);
    // The level logs live on a persistent object made at start-up; a run without it logs nothing.
    menu->levellogger = [](const std::string& what, const std::string& detail, const std::string& kind) {
        if (VelmoraLevelLogs* logs = VelmoraLevelLogs::instance()) logs->makestringLog(what, detail, kind);
    };
    game::CarMeshHandler* cars = buildGarage(*menu);
    menu->carmeshhandler = cars;
    Ref<game::DaveDevudiMain> m(menu);
    Ref<game::CarMeshHandler> c(cars);
    Ref<game::CarMatChanger> paint(cars->carmathandler);

    SceneObject* ui = w::screen("Canvas");
    using ui::Pin;
    // Top bar: the coin bank in the top-left corner, the car's name in the middle, the settings
    // button in the top-right corner with the car's bars below it.
    ui::Image* coins = w::pin(w::panel("CoinHolder", ui, {20, -20}, {300, 70}, kPanel), Pin::TopLeft);
    SceneObject* cp = &coins->sceneObject();
    w::icon("CoinIcon", cp, {-110, 0}, {50, 50}, "ui/coin", Color(1.0f, 0.85f, 0.1f, 1.0f));
    menu->TotalCoinFeedback = w::label("CoinText", cp, {20, 0}, {220, 60}, "0 Coins", 32);
    menu->CarTitle = w::pin(w::label("CarTitle", ui, {0, -20}, {600, 70}, "", 44), Pin::Top);
    menu->SettingsButton =
        &w::pin(w::button("SettingsButton", ui, {-20, -20}, {200, 70}, "Settings", kPanel), Pin::TopRight)->sceneObject();

    const char* bars[] = {"Weight", "Speed", "Power"};
    for (int i = 0; i < 3; ++i) {
        const float y = -110.0f - 45.0f * static_cast<float>(i);
        w::pin(w::label(std::string(bars[i]) + "Label", ui, {-230, y}, {130, 40}, bars[i], 26), Pin::TopRight);
        ui::Slider* s = w::pin(w::bar(std::string(bars[i]) + "Bar", ui, {-20, y - 6}, {200, 28}, kGreen), Pin::TopRight);
        (i == 0 ? menu->Weigth : i == 1 ? menu->Speed : menu->RPM) = s;
    }

    // Beside the car: the arrows that step through the catalogue.
    w::button("PreviousCar", ui, {-330, 20}, {110, 110}, "<", kButton, [m, paint] {
        if (m) m->ChangeDressMinus();
        if (paint) paint->PreviousTexture();
    });
    w::button("NextCar", ui, {330, 20}, {110, 110}, ">", kButton, [m, paint] {
        if (m) m->ChangeDressPlus();
        if (paint) paint->NextTexture();
    });

    // Bottom: the price badge over the buy and play buttons.
    ui::Image* badge = w::pin(w::panel("PriceBadge", ui, {0, 130}, {320, 70}, kPanel), Pin::Bottom);
    SceneObject* bp = &badge->sceneObject();
    ui::Image* lock = w::icon("LockHolder", bp, {-125, 0}, {50, 56}, "ui/lock", Color(0.95f, 0.8f, 0.2f, 1.0f));
    menu->LockHolder = &lock->sceneObject();
    menu->CurrentPriceText = w::label("PriceText", bp, {20, 0}, {240, 60}, "", 32);
    menu->BuyButton = &w::pin(w::button("BuyButton", ui, {-150, 24}, {220, 90}, "Buy", w::kGreenButton, [m] {
        if (m) m->BuyTexture();
    }), Pin::Bottom)->sceneObject();
    menu->PlayButton = &w::pin(w::button("PlayButton", ui, {150, 24}, {220, 90}, "Play", kButton, [m] {
        if (m) m->StartGame();
    }), Pin::Bottom)->sceneObject();
    // The hover race in the bottom-right corner, beside the race's own buttons.
    w::pin(w::button("HoverButton", ui, {-20, 24}, {220, 90}, "Hover Race", w::kBlueButton, [m] {
        if (m) m->StartHoverGame();
    }), Pin::BottomRight);

    // The maker's promotion spots in the free left column: the shop spot's picture at the left
    // edge (made before the settings panel, so the panel's veil lies over it), the app spot's
    // icon in the bottom-left corner.
    promo::createShopSpot(ui, ui::Pin::Left, {24, 10}, {180, 180});

    // The settings panel covers the whole screen with a dim veil that takes every touch, so
    // nothing behind it can be pressed while it is open.
    ui::Image* veil = w::panel("SettingsHolder", ui, {0, 0}, {1280, 720}, Color(0.0f, 0.05f, 0.15f, 0.55f));
    ui::rectTransformOf(veil->sceneObject())->stretchToParent();
    SceneObject* holder = &veil->sceneObject();
    SceneObject* sp = &w::panel("SettingsPanel", holder, {0, 0}, {620, 420}, kPanel)->sceneObject();
    w::label("SettingsTitle", sp, {0, 150}, {500, 60}, "Settings", 40);
    w::label("InputLabel", sp, {0, 70}, {500, 50}, "Steer with", 30);
    menu->touchbutton = w::button("TouchButton", sp, {-130, -10}, {220, 80}, "Touch", Color::white(), [m] {
        if (m) m->SetTouch();
    })->getComponent<ui::Image>();
    menu->keyboardButton = w::button("KeyboardButton", sp, {130, -10}, {220, 80}, "Keyboard", Color::white(), [m] {
        if (m) m->SetKeyboard();
    })->getComponent<ui::Image>();
    // Privacy and consent: the privacy policy, and the withdrawal for those who consented.
    Ref<VelmoraGDPR::VMGDPRSettings> consentPanel(buildConsentSettingsPanel());
    const consent::ConsentTexts* texts = consent::consentTextsFor(Device::systemLanguage(), Device::localeISO3());
    ui::Button* privacy = w::button("ConsentButton", sp, {-130, -140}, {220, 80}, texts ? texts->privacyLink : "Privacy policy",
                                    kButton, [m, consentPanel] {
                                        if (m) m->DisableSettings();
                                        if (consentPanel) consentPanel->activateSettings();
                                    });
    w::bestFit(privacy->sceneObject().getComponentInChildren<ui::Text>(true), 30, 12);
    w::button("CloseSettings", sp, {130, -140}, {220, 80}, "Close", kButton, [m] {
        if (m) m->DisableSettings();
    });
    holder->setActive(false);
    menu->SettingsHolder = holder;
    // What is drawn over the canvas goes away while the panel is open.
    holder->addComponent<HideWhileShown>()->names = {kAppSpotObjectName, kSocialNetworksObjectName};

    promo::createAppSpot({ScreenAnchor::LeftBottom});

    // Music and a sound for every press; the car arrows whoosh and buying sparkles.
    auto* sound = manager->addComponent<game::MenuSound>();
    sound->buttonSounds = {{"NextCar", "carstep"}, {"PreviousCar", "carstep"}, {"BuyButton", "buy"}};

    if (game::MenuAutopilot::enabled()) SceneObject::create("MenuAutopilot")->addComponent<game::MenuAutopilot>();
}

}  // namespace cc::content
