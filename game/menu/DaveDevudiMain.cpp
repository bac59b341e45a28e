/*
 * Runs the garage menu: it steps through the cars, sells locked ones for banked coins, keeps the
 * input choice and starts the race scenes. onStart() loads the stored state and settles on a car,
 * and changeDress() and BuyTexture() then update the same lock, price and button display. The car
 * handler's currentpaint says which car is shown, and currentprice is the price of the last locked
 * one, so showLockFor() has to run before a price is compared. Coins and input go to the
 * preferences as soon as they change.
 */
#include "game/menu/DaveDevudiMain.h"

#include "game/cars/CarMeshHandler.h"
#include "game/cars/VehicleTuning.h"
#include "game/level/RaceProgress.h"
#include "platform/core/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cc::game {

namespace {
const Logger kLog("DaveDevudiMain: ");

// Scene references may be unset, and these helpers then do nothing, so callers pass them
// unchecked.
void show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
void setText(const Ref<ui::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void tint(const Ref<ui::Image>& i, const Color& c) {
    if (i) i->color = c;
}
void setBar(const Ref<ui::Slider>& s, float v) {
    if (s) s->setValue(v);
}
std::string coins(int n) { return std::to_string(n) + " Coins"; }
}  // namespace

// Either condition opens the whole garage, so the lock display and the fallback to an owned car
// are skipped.
bool DaveDevudiMain::showsAllOwned() const { return simulateunderground || CarMeshHandler::undergroundEdition(); }

void DaveDevudiMain::onStart() {
    Prefs::setString("vmgp_originalLevel", "RaziVoduMainScene");

    if (SceneObject* b = SettingsButton.get()) {
        auto* trigger = b->getComponent<ui::EventTrigger>();
        if (!trigger) trigger = b->addComponent<ui::EventTrigger>();
        // The listener holds a reference and not a bare this, so a press after the menu is gone
        // does nothing.
        Ref<DaveDevudiMain> self(this);
        trigger->addListener(ui::EventTriggerType::PointerDown, [self](ui::PointerEventData&) {
            if (DaveDevudiMain* m = self.get()) m->ShowSettings();
        });
    }

    if (Prefs::hasKey(prefkey::kTotalCoins)) {
        totalcoinamount = Prefs::getInt(prefkey::kTotalCoins);
    } else {
        totalcoinamount = 0;
        Prefs::setInt(prefkey::kTotalCoins, 0);
    }

    // Null when there is no handler or its controller is another type; then just the preferences
    // are set below.
    VehicleTuning* car = carmeshhandler ? dynamic_cast<VehicleTuning*>(carmeshhandler->carcontrol.get()) : nullptr;
    // A stored input wins over the device type. Anything but "touch" resets steer to 0, the
    // keyboard's value.
    if (Prefs::hasKey("input")) {
        if (Prefs::getString("input") == "touch") {
            tint(touchbutton, selectetcolor);
        } else {
            Prefs::setInt("steer", 0);
            tint(touchbutton, unselectet);
        }
    } else if (Device::deviceType() == DeviceType::Handheld) {
        if (car) car->setMobileControls(true);
        Prefs::setString("input", "touch");
        Prefs::setInt("steer", 1);
        tint(touchbutton, selectetcolor);
    } else {
        if (car) car->setMobileControls(false);
        Prefs::setString("input", "keyboard");
        Prefs::setInt("steer", 0);
        tint(touchbutton, unselectet);
    }
    // The chosen input is the highlighted one (touch was coloured above).
    tint(keyboardButton, Prefs::getString("input") == "touch" ? unselectet : selectetcolor);

    HasAutoConnected = Prefs::getString("playService");
    if (TrackMaterial) TrackMaterial->setColor(TrackColor);
    if (PillarMaterial) PillarMaterial->setColor(PillarColor);
    Time::setTimeScale(1.0f);

    refreshCoins();

    CarMeshHandler* cars = carmeshhandler.get();
    // The garage opens on a car the player owns: a stored choice that is locked (stored by an
    // older build when it quit on a car the player was only looking at) gives way to the
    // nearest owned entry before it.
    if (cars && !showsAllOwned() && cars->isLocked(cars->currentpaint)) {
        // Steps backwards with wrap-around: with 5 entries from car 1 it tries 0, 4, 3, 2, where
        // the added n turns -1 into 4. If none is owned the choice stays and the play button is
        // hidden below.
        const int n = cars->entryCount();
        for (int step = 1; step < n; ++step) {
            const int entry = ((cars->currentpaint - step) % n + n) % n;
            if (!cars->isLocked(entry)) {
                kLog.warning("stored car " + std::to_string(cars->currentpaint) + " is not owned; showing car " +
                             std::to_string(entry));
                cars->selectEntry(entry);
                break;
            }
        }
    }
    const bool locked = cars && cars->BothIt();
    const int price = cars ? cars->priceOf(cars->currentpaint) : 0;
    if (showsAllOwned()) {
        show(LockHolder, false);
    } else {
        // Must come first, since it sets the currentprice that the buy button test reads.
        showLockFor(locked, price);
        show(BuyButton, locked && totalcoinamount >= currentprice);
        // A stored choice that is still locked (left there when the app quit) is not driven.
        if (locked) show(PlayButton, false);
    }
    if (cars) setText(CarTitle, cars->CarName());
    refreshBars();
}

void DaveDevudiMain::showLockFor(bool locked, int price) {
    show(LockHolder, locked);
    // currentprice is left alone for an owned car, so it can hold an earlier car's price;
    // BuyTexture() checks the lock before using it.
    if (locked) {
        currentprice = price;
        setText(CurrentPriceText, coins(price));
    } else {
        setText(CurrentPriceText, "Owned");
    }
}

void DaveDevudiMain::refreshBars() {
    CarMeshHandler* cars = carmeshhandler.get();
    if (!cars) return;
    setBar(Weigth, cars->CurrentWeigth());
    setBar(Speed, cars->CurrentSpeed());
    setBar(RPM, cars->CurrentEnginePower());
}

void DaveDevudiMain::refreshCoins() { setText(TotalCoinFeedback, coins(totalcoinamount)); }

void DaveDevudiMain::changeDress(bool forward) {
    CarMeshHandler* cars = carmeshhandler.get();
    if (!cars) return;
    // The step comes first, so the lock and price read below belong to the new car.
    forward ? cars->NextCar() : cars->PrevoiusCar();
    const bool locked = cars->isLocked(cars->currentpaint);
    if (showsAllOwned()) {
        show(PlayButton, true);
        show(LockHolder, false);
        setText(CurrentPriceText, "Owned");
    } else {
        show(PlayButton, !locked);
        showLockFor(locked, cars->priceOf(cars->currentpaint));
    }
    if (hascharacter) {
        if (setSpin) setSpin(true);
        const int n = static_cast<int>(RaceDresses.size());
        // Wraps at both ends: with 4 dresses, forward from 3 gives 0 and back from 0 gives 3. An
        // empty list leaves the index as it is.
        if (n > 0) CurrentDressID = forward ? (CurrentDressID + 1 >= n ? 0 : CurrentDressID + 1)
                                            : (CurrentDressID - 1 < 0 ? n - 1 : CurrentDressID - 1);
    } else {
        const int n = static_cast<int>(CarNames.size());
        if (n > 0) CurrentDressID = forward ? (CurrentDressID + 1 >= n ? 0 : CurrentDressID + 1)
                                            : (CurrentDressID - 1 < 0 ? n - 1 : CurrentDressID - 1);
    }
    setText(CarTitle, cars->CarName());
    // The simulated edition hides the button, the real one leaves it as it is, and otherwise it
    // shows for a locked car the coins can pay for.
    if (simulateunderground) show(BuyButton, false);
    else if (!CarMeshHandler::undergroundEdition()) show(BuyButton, locked && totalcoinamount >= currentprice);
    refreshBars();
}

void DaveDevudiMain::ChangeDressPlus() { changeDress(true); }
void DaveDevudiMain::ChangeDressMinus() { changeDress(false); }

void DaveDevudiMain::BuyTexture() {
    CarMeshHandler* cars = carmeshhandler.get();
    const bool locked = cars ? cars->isLocked(cars->currentpaint) : false;
    // An owned car or too few coins ends it here, so the subtraction below cannot take the balance
    // under zero.
    if (!cars || !locked || totalcoinamount < currentprice) return;
    cars->Unlock();
    totalcoinamount -= currentprice;
    Prefs::setInt(prefkey::kTotalCoins, totalcoinamount);
    refreshCoins();
    cars->BothIt();
    show(BuyButton, false);
    show(PlayButton, true);
    show(LockHolder, false);
    setText(CurrentPriceText, "Owned");
    if (levellogger) levellogger("buy", cars->cardescription + std::to_string(cars->currenttexture), "b");
    kLog.info("bought " + cars->cardescription);
}

void DaveDevudiMain::SetTouch() {
    // Stores the input but not the steer key, which keeps its last value.
    Prefs::setString("input", "touch");
    tint(touchbutton, selectetcolor);
    tint(keyboardButton, unselectet);
}

void DaveDevudiMain::SetKeyboard() {
    Prefs::setString("input", "keyboard");
    tint(touchbutton, unselectet);
    tint(keyboardButton, selectetcolor);
}

void DaveDevudiMain::ShowSettings() {
    show(SettingsHolder, true);
    show(SettingsButton, false);
}

void DaveDevudiMain::DisableSettings() {
    show(SettingsHolder, false);
    show(SettingsButton, true);
}

void DaveDevudiMain::startScene(const std::string& name) {
    // Saved before the load, so the next scene can read the chosen car.
    if (CarMeshHandler* cars = carmeshhandler.get()) cars->SaveData();
    Scenes::loadAsync(name);  // an unknown name is logged by the scene loader
}

void DaveDevudiMain::StartGame() { startScene(LevelToLoad); }
void DaveDevudiMain::StartRaceGame() { startScene(racelevel); }
void DaveDevudiMain::StartHoverGame() { startScene("monstertruck_hover_race"); }

void DaveDevudiMain::onAppQuit() {
    // Only a car the player owns becomes the stored choice; quitting while looking at a locked
    // one keeps the last owned choice, so the next start can be driven at once.
    CarMeshHandler* cars = carmeshhandler.get();
    if (cars && (showsAllOwned() || !cars->isLocked(cars->currentpaint))) cars->SaveData();
}

void DaveDevudiMain::UpdateCurrency() {
    // Only the number is re-read; the coin text follows at the next refreshCoins().
    if (Prefs::hasKey(prefkey::kTotalCoins)) totalcoinamount = Prefs::getInt(prefkey::kTotalCoins);
}

}  // namespace cc::game
