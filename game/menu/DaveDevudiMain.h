#pragma once
// The main menu and its garage: the coin bank, the shown car's name, bars, price or "Owned",
// buying, the touch/keyboard choice, the settings panel and the way into the races.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/ui/ChoiceTint.h"

namespace cc {
class Material;
class Texture2D;
}  // namespace cc

namespace cc::ui {
class Image;
class Slider;
class Text;
}  // namespace cc::ui

namespace cc::game {

class CarMeshHandler;

class DaveDevudiMain : public Component {
public:
    // The level logger's makestringLog(what, detail, kind); unset without level logs.
    using LevelLog = std::function<void(const std::string&, const std::string&, const std::string&)>;

    Ref<CarMeshHandler> carmeshhandler;
    LevelLog levellogger;

    int totalcoinamount = 0;
    int currentprice = 0;

    Ref<ui::Text> TotalCoinFeedback;
    Ref<ui::Text> CurrentPriceText;
    Ref<ui::Text> CarTitle;
    Ref<ui::Slider> Weigth;
    Ref<ui::Slider> Speed;
    Ref<ui::Slider> RPM;
    Ref<SceneObject> LockHolder;
    Ref<SceneObject> BuyButton;
    Ref<SceneObject> PlayButton;
    Ref<SceneObject> SettingsButton;
    Ref<SceneObject> SettingsHolder;

    Ref<ui::Image> touchbutton;
    Ref<ui::Image> keyboardButton;
    Color selectetcolor = ui::choiceTint(true);
    Color unselectet = ui::choiceTint(false);

    std::shared_ptr<Material> TrackMaterial;
    std::shared_ptr<Material> PillarMaterial;
    Color TrackColor = Color::white();
    Color PillarColor = Color::white();

    std::string LevelToLoad;
    std::string racelevel;

    bool hascharacter = false;
    Ref<Component> RacerAvatar;  // the figure's animator; "spin" is set through setSpin
    std::function<void(bool)> setSpin;
    std::vector<std::shared_ptr<Texture2D>> RaceDresses;
    std::vector<std::string> CarNames;
    int CurrentDressID = 0;

    bool simulateunderground = false;
    std::string HasAutoConnected;

    void onStart() override;
    void onAppQuit() override;

    void ChangeDressPlus();
    void ChangeDressMinus();
    void BuyTexture();
    void SetTouch();
    void SetKeyboard();
    void ShowSettings();
    void DisableSettings();
    void StartGame();
    void StartRaceGame();
    void StartHoverGame();
    void UpdateCurrency();

private:
    bool showsAllOwned() const;
    void showLockFor(bool locked, int price);
    void changeDress(bool forward);
    void refreshBars();
    void refreshCoins();
    void startScene(const std::string& name);
};

}  // namespace cc::game
