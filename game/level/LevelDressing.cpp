// The island theme, the control modes and the stabilisation choice of the level controller.
#include "game/level/CarStabilizer.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelSlider.h"
#include "game/level/RaceCar.h"
#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"

#include <algorithm>

namespace cc::game {

namespace {

const Logger kLog("LevelControl: ");

// Dressing for a span of levels. index selects the palette and the entries of the texture name
// lists, and firstLevel is what dressLevel() subtracts from the level number to get islandid.
struct Theme {
    int index;
    int firstLevel;
    int coins;
    bool palms;
    const char* ground;
    const char* skyTop;
};

// Level 0 (no level stored) dresses as the first theme with one coin to collect.
bool themeFor(int level, Theme& out) {
    if (level < 0 || level > 20) return false;
    // The bounds are tested in rising order, so each branch needs just its upper end. Level 7
    // fails <= 2 and <= 5 and lands on index 1 with 5 coins, and islandid becomes 7 - 5 = 2.
    // Levels 3 to 5 look like the ones before them but ask for 3 coins.
    if (level <= 2) out = {0, 0, 1, true, "sand", "island_n_top_desert"};
    else if (level <= 5) out = {0, 0, 3, true, "sand", "island_n_top_desert"};
    else if (level <= 10) out = {1, 5, 5, false, "asphalt", "island_n_top_dark"};
    else if (level <= 15) out = {2, 10, 7, true, "grass", "island_n_top_jungle"};
    else out = {3, 15, 10, false, "ice", "island_i_top"};
    return true;
}

std::shared_ptr<Texture2D> texture(const std::string& name) {
    if (name.empty()) return nullptr;
    return Assets::load<Texture2D>(name);
}

// An empty name or a failed load leaves the material's present texture in place, so gaps in the
// name lists do not blank the island.
void setTextureIfFound(Material* m, const char* property, const std::string& name) {
    if (!m) return;
    if (auto t = texture(name)) m->setTexture(property, t);
}

bool handheld() { return Device::deviceType() == DeviceType::Handheld; }

}  // namespace

// Sets the car and currentsteer without writing preferences. A handheld with no stored steer falls
// back to 1, tilt; elsewhere currentsteer 0 marks the keyboard, which SwitchSteering() leaves
// alone.
void DaveDevudiLevelControl::applyControlFamily() {
    if (handheld()) {
        currentsteer = Prefs::hasKey("steer") ? Prefs::getInt("steer") : 1;
        if (currentCar) currentCar->controllerType = ControllerType::Mobile;
    } else {
        if (currentCar) currentCar->controllerType = ControllerType::Keyboard;
        currentsteer = 0;
    }
}

void DaveDevudiLevelControl::highlight(bool tilt) {
    for (auto& i : TiltImage)
        if (i) i->color = tilt ? SelectetColor : UnselectetColor;
    for (auto& i : WheelImage)
        if (i) i->color = tilt ? UnselectetColor : SelectetColor;
}

void DaveDevudiLevelControl::applyControlHighlights() {
    highlight(true);
    if (TiltSensivity) TiltSensivity->value = 0.5f;
    // The slider's 0..1 maps to a sensitivity of 0..2, so the middle position 0.5 gives 1.0;
    // without a slider the same 0.5 is used.
    if (currentCar) currentCar->gyroSensitivity = 2.0f * (TiltSensivity ? TiltSensivity->value : 0.5f);
}

void DaveDevudiLevelControl::dressLevel() {
    // The tint comes before the theme lookup, so levels beyond the table get it too.
    if (Islandmat)
        Islandmat->setColor(Snow ? Color(141 / 255.0f, 217 / 255.0f, 1.0f, 1.0f)
                                 : Color(118 / 255.0f, 118 / 255.0f, 118 / 255.0f, 1.0f));

    Theme theme{};
    if (!themeFor(LevelID, theme)) return;  // beyond the theme table: the scene's own look
    const int t = theme.index;
    islandid = LevelID - theme.firstLevel;
    CoinsToComplete = theme.coins;
    for (auto& p : Palms) show(p, theme.palms);
    // The track needs the first three palette colours; a shorter or absent palette leaves
    // TrackColor as it was.
    if (t < static_cast<int>(ColorPal.size()) && ColorPal[t].ColorSet.size() >= 3)
        for (int i = 0; i < 3; ++i) TrackColor[i] = ColorPal[t].ColorSet[i];
    else
        kLog.warning("no palette " + std::to_string(t) + "; the track keeps its colours");

    // A list too short for this theme yields an empty name, which setTextureIfFound() ignores.
    auto nameAt = [t](const std::vector<std::string>& names) {
        return t < static_cast<int>(names.size()) ? names[t] : std::string();
    };
    if (!SnowMode) {
        groundMaterial = theme.ground;
        setTextureIfFound(Islandmat.get(), "_Splat_R", nameAt(Spalt_RNames));
        setTextureIfFound(Islandmat.get(), "_Splat_G", nameAt(Spalt_GNames));
        setTextureIfFound(Islandmat.get(), "_Splat_B", nameAt(Spalt_BNames));
        setTextureIfFound(SkyCubeTop.get(), "_MainTex", theme.skyTop);
        setTextureIfFound(Islandmat.get(), "_ColorMap", "IslandLevel_" + std::to_string(LevelID));
    } else {
        groundMaterial = "snow";
        setTextureIfFound(SkyCubeTop.get(), "_MainTex", "island_n_top_snow");
    }
    if (IslandCollider) IslandCollider->sendMessage("SetGroundMaterial", Value(groundMaterial));
    if (LevelCompleteImage) LevelCompleteImage->sprite = "smiling";
    // Entries 3 and 4 are ambient light and fog, so a palette of three or four colours dresses the
    // track yet leaves the scene's lighting alone.
    if (t < static_cast<int>(ColorPal.size()) && ColorPal[t].ColorSet.size() >= 5) {
        RenderSettings::setAmbientLight(ColorPal[t].ColorSet[3]);
        RenderSettings::setFogColor(ColorPal[t].ColorSet[4]);
    }
    setTextureIfFound(water.get(), "_MainTex", nameAt(watertexture));

    const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    // These materials share the track colours and must be painted after TrackColor has been filled
    // from the palette above.
    for (Material* m : {TrackMaterial.get(), SpinMaterial.get(), CatapultMaterial.get()}) {
        if (!m) continue;
        m->setColor("_color1", TrackColor[0]);
        m->setColor("_color2", TrackColor[1]);
        m->setColor("_color3", TrackColor[2]);
        m->setColor("_Color", grey);
    }
    if (PillarMaterial) PillarMaterial->setColor(PillarCollor);
    if (CrateMaterial) CrateMaterial->setColor(CrateColor);
}

void DaveDevudiLevelControl::restoreSlider() {
    if (!Prefs::hasKey("slidersens")) return;
    if (TiltSensivity) TiltSensivity->value = Prefs::getFloat("slidersens");
    // Read from the preference and not from the slider, so the sensitivity is restored even when
    // no slider exists; a stored 0.75 gives 1.5.
    if (currentCar) currentCar->gyroSensitivity = 2.0f * Prefs::getFloat("slidersens");
}

void DaveDevudiLevelControl::restoreControls() {
    auto hideMobile = [this] {
        show(ControlMenu, false);
        for (auto& i : MobileControlStart)
            if (i) i->sceneObject().setActive(false);
        for (auto& i : MobileControlMenu)
            if (i) i->sceneObject().setActive(false);
    };
    // Off a handheld the keyboard is forced, and SetEditorControl() overwrites any stored input
    // choice.
    if (!handheld()) {
        SetEditorControl();
        hideMobile();
        return;
    }
    // First run: SetTiltControl() also stores "touch" and steer 1, so the next start takes the
    // path below.
    if (!Prefs::hasKey("input")) {
        SetTiltControl();
        return;
    }
    if (Prefs::getString("input") == "touch") {
        if (currentCar) currentCar->controllerType = ControllerType::Mobile;
        restoreSlider();
        const int steer = Prefs::getInt("steer");
        if (steer == 1) SetTiltControl();
        else if (steer == 2) SetSteeringWheelControl();
    }
}

// Goes by the stored input instead of the device type, and a missing steer counts as tilt.
// VelmoraVideoAdFinished() calls it before the countdown starts.
void DaveDevudiLevelControl::restoreControlsAfterContinue() {
    if (!Prefs::hasKey("input")) {
        SetTiltControl();
        return;
    }
    const std::string input = Prefs::getString("input");
    if (input == "touch") {
        restoreSlider();
        const int steer = Prefs::hasKey("steer") ? Prefs::getInt("steer") : 1;
        if (steer == 1) SetTiltControl();
        else if (steer == 2) SetSteeringWheelControl();
    } else if (input == "keyboard") {
        show(ControlMenu, false);
        for (auto& i : MobileControlStart)
            if (i) i->sceneObject().setActive(false);
        for (auto& i : MobileControlMenu)
            if (i) i->sceneObject().setActive(false);
    }
}

// The car's flags, currentsteer, the highlights and the preferences have to change together; the
// two steer flags are kept exclusive, so the other is cleared here.
void DaveDevudiLevelControl::SetTiltControl() {
    if (currentCar) {
        currentCar->controllerType = ControllerType::Mobile;
        currentCar->steerWithWheel = false;
        currentCar->steerWithAccelerometer = true;
    }
    currentsteer = 1;
    highlight(true);
    Prefs::setString("input", "touch");
    Prefs::setInt("steer", 1);
}

void DaveDevudiLevelControl::SetSteeringWheelControl() {
    if (currentCar) {
        currentCar->controllerType = ControllerType::Mobile;
        currentCar->steerWithWheel = true;
        currentCar->steerWithAccelerometer = false;
    }
    currentsteer = 2;
    highlight(false);
    Prefs::setInt("steer", 2);
    Prefs::setString("input", "touch");
}

void DaveDevudiLevelControl::SetEditorControl() {
    Prefs::setString("input", "keyboard");
    show(CarUI, false);
    currentsteer = 0;
    if (currentCar) {
        currentCar->controllerType = ControllerType::Keyboard;
        currentCar->steerWithWheel = false;
        currentCar->steerWithAccelerometer = false;
    }
    Prefs::setInt("steer", 0);
}

// Toggles between 1 and 2; the keyboard's 0 matches neither test and stays.
void DaveDevudiLevelControl::SwitchSteering() {
    if (currentsteer == 2) SetTiltControl();
    else if (currentsteer == 1) SetSteeringWheelControl();
}

void DaveDevudiLevelControl::chooseStabilisation(float antiRoll, bool stabiliserOn, float stabSpeed,
                                                 float stabStability, float drag, float angularDrag, bool setBody) {
    RaceCar* car = currentCar.get();
    if (!car) return;
    // Anti-roll is only ever raised: 10000 on a car at 5000 gives 10000, but on a car already at
    // 20000 it changes nothing. Zero skips the step.
    if (antiRoll > 0.0f) {
        car->antiRollFrontHorizontal = std::max(car->antiRollFrontHorizontal, antiRoll);
        car->antiRollRearHorizontal = std::max(car->antiRollRearHorizontal, antiRoll);
    }
    if (auto* stabiliser = car->getComponent<CarStabilizer>()) {
        stabiliser->setEnabled(stabiliserOn);
        if (stabiliserOn) {
            stabiliser->speed = stabSpeed;
            stabiliser->stability = stabStability;
        }
    }
    if (setBody) {
        car->drag = drag;
        car->angularDrag = angularDrag;
    }
}

// Shares the medium values except for the lower anti-roll, and does not call modeChosen().
void DaveDevudiLevelControl::applyDefaultStabilisation() {
    chooseStabilisation(10000.0f, true, 100.0f, 10.0f, 0.05f, 0.01f, true);
}

void DaveDevudiLevelControl::SetNoStabilisation() {
    // setBody is false, so the zero drags are ignored and the car's own stay.
    chooseStabilisation(0.0f, false, 0, 0, 0, 0, false);
    modeChosen();
}

void DaveDevudiLevelControl::SetMediumStabilisation() {
    chooseStabilisation(20000.0f, true, 100.0f, 10.0f, 0.05f, 0.01f, true);
    modeChosen();
}

void DaveDevudiLevelControl::SetHardStabilisation() {
    // Anti-roll 0 means the bars keep whatever an earlier choice gave them.
    chooseStabilisation(0.0f, true, 5.0f, 0.75f, 0.01f, 0.005f, true);
    modeChosen();
}

}  // namespace cc::game
