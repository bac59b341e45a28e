/*
 * Keeps a chosen catalogue entry, its model and its paint number in step, and shows the result.
 * onStart reads the stored locks and choice, corrects them, shows and fits the model, tunes the
 * car and applies the paint last. selectEntry jumps to an entry, while NextCar and PrevoiusCar
 * move by one and change the model only when its paints run out. The paint changer writes carpaint
 * and texid back into this object, and SaveData stores them with the entry and model.
 */
#include "game/cars/CarMeshHandler.h"

#include "game/cars/CarMatChanger.h"
#include "game/cars/CarMats.h"
#include "game/cars/VehicleTuning.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

namespace {
const Logger kLog("CarMeshHandler: ");

// An index outside the list gives the fallback, so a list shorter than the catalogue reads as 0 or
// empty text instead of out of bounds.
template <class T>
T at(const std::vector<T>& v, int i, T fallback = T{}) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : fallback;
}

// Null for a bad index or an empty slot; moveTo and copyLocalPose then leave the part where it is.
SceneObject* objectAt(const std::vector<Ref<SceneObject>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i].get() : nullptr;
}

void moveTo(const Ref<SceneObject>& what, SceneObject* where) {
    if (what && where) what->transform().setPosition(where->transform().position());
}

// Copies values relative to each object's own parent, so wheel and template match on screen only
// if their parents are placed and scaled alike.
void copyLocalPose(const Ref<SceneObject>& wheel, SceneObject* tmpl) {
    if (!wheel || !tmpl) return;
    Transform& w = wheel->transform();
    const Transform& t = tmpl->transform();
    w.setLocalPosition(t.localPosition());
    w.setLocalRotation(t.localRotation());
    w.setLocalScale(t.localScale());
}

void saveAtOnceOnIos() {
    if (App::platform() == RuntimePlatform::IPhonePlayer) Prefs::save();
}

// Null when the component is missing or does not implement VehicleTuning, so callers test the
// result.
VehicleTuning* tuningOf(const Ref<Component>& c) { return dynamic_cast<VehicleTuning*>(c.get()); }
}  // namespace

bool CarMeshHandler::undergroundEdition() {
    return App::identifier().find(".underground.") != std::string::npos;
}

bool CarMeshHandler::isLocked(int entry) const {
    return entry < 0 || entry >= entryCount() ? true : static_cast<bool>(locked[entry]);
}

int CarMeshHandler::priceOf(int entry) const { return at(price, entry); }

void CarMeshHandler::onStart() {
    if (!carmathandler) carmathandler = getComponent<CarMatChanger>();
    // The link back has to be set before any paint is loaded, since LoadTexture stores the path
    // and number through it.
    if (CarMatChanger* m = carmathandler.get()) m->carmeshhandler = this;

    // This edition ignores the stored locks and opens every entry in memory.
    if (undergroundEdition()) {
        std::fill(locked.begin(), locked.end(), false);
    } else if (Prefs::hasKey("unlocked")) {
        const std::vector<bool> stored = Prefs::getBoolArray("unlocked");
        if (stored.size() != locked.size())
            kLog.warning("stored \"unlocked\" holds " + std::to_string(stored.size()) + " entries for " +
                         std::to_string(locked.size()) + " cars; missing entries count as locked");
        // Extra stored entries are ignored: 30 stored values for 40 cars fill entries 0 to 29 and
        // lock 30 to 39.
        for (size_t i = 0; i < locked.size(); ++i) locked[i] = i < stored.size() ? stored[i] : true;
    }

    const int models = static_cast<int>(CarMeshes.size());
    currentmesh = Prefs::getInt("carcaro");
    // Index 0 is let through even with no models, so an empty list gives no warning; objectAt then
    // returns null for it.
    if (currentmesh < 0 || (currentmesh >= models && currentmesh != 0)) {
        kLog.warning("stored \"carcaro\" " + std::to_string(currentmesh) + " names no car model, using model 0");
        currentmesh = 0;
    }
    currentpaint = Prefs::getInt("currentpaint");
    if (currentpaint < 0 || (currentpaint >= entryCount() && currentpaint != 0)) {
        kLog.warning("stored \"currentpaint\" " + std::to_string(currentpaint) + " names no car, using entry 0");
        currentpaint = 0;
        currentmesh = 0;
    }
    // The entry decides the model and its paint, so stepping stays in step with the list.
    if (texturespercar > 0) {
        // With 10 paints per model, entry 23 is paint 23 % 10 + 1 = 4 of model 23 / 10 = 2.
        currenttexture = currentpaint % texturespercar + 1;
        const int meshOfEntry = currentpaint / texturespercar;
        if (models > 0 && meshOfEntry < models && meshOfEntry != currentmesh) {
            kLog.warning("stored \"carcaro\" does not match the stored car, using model " + std::to_string(meshOfEntry));
            currentmesh = meshOfEntry;
        }
    }
    // Has to come before SetStartTexture below, as it gives the paint changer the texture name and
    // renderer of this model.
    showModel();
    fitToModel();

    cardescription = at(cartypename, currentmesh);
    currrentprice = priceOf(currentpaint);
    currentislocked = isLocked(currentpaint);
    applyTuning();
    if (CarMatChanger* m = carmathandler.get()) m->SetStartTexture();
}

void CarMeshHandler::selectEntry(int entry) {
    if (entry < 0 || entry >= entryCount() || texturespercar <= 0) return;
    currentpaint = entry;
    currenttexture = entry % texturespercar + 1;
    const int models = static_cast<int>(CarMeshes.size());
    // An entry beyond the listed models keeps the model shown so far.
    if (entry / texturespercar < models) currentmesh = entry / texturespercar;
    refreshEntry();
    showModel();
    fitToModel();
    cardescription = at(cartypename, currentpaint);
    if (CarMatChanger* m = carmathandler.get()) {
        // Set before the load, because LoadTexture copies this field, not its argument, into
        // texid.
        m->currenttexture = currenttexture;
        m->LoadTexture(currenttexture);
    }
}

void CarMeshHandler::showModel() {
    SceneObject* shown = objectAt(CarMeshes, currentmesh);
    // The comparison is by object, so a model listed under two indexes is not switched off when it
    // is the one to show. With no valid model, all are hidden.
    for (const auto& model : CarMeshes)
        if (model && model.get() != shown) model->setActive(false);
    if (!shown) return;
    shown->setActive(true);
    CarMatChanger* changer = carmathandler.get();
    if (!changer) return;
    // A CarMats on the model decides the texture name and renderer; without one, carnames and the
    // model's own renderer are used. Its onStart compares these same fields to see whether the
    // body is already painted.
    if (CarMats* mats = shown->getComponent<CarMats>()) {
        changer->currentcarname = mats->currentcar;
        changer->carmainrender = mats->carrenderer ? mats->carrenderer : Ref<MeshRenderer>(shown->getComponent<MeshRenderer>());
    } else {
        changer->currentcarname = at(carnames, currentmesh);
        changer->carmainrender = shown->getComponent<MeshRenderer>();
    }
}

void CarMeshHandler::fitToModel() {
    // In the main scene the seat stays where it is, whatever the model.
    if (!mainscene) moveTo(CockpitPosition, objectAt(CockpitPositions, currentmesh));
    if (ChangeExhusiastPos) {
        moveTo(ExhuL, objectAt(ExhusiastL, currentmesh));
        // The flame shares the exhaust's marker, so both move together. Only positions are copied,
        // and rotations stay.
        moveTo(FireL, objectAt(ExhusiastL, currentmesh));
        moveTo(ExhuR, objectAt(ExhusiastR, currentmesh));
        moveTo(FireR, objectAt(ExhusiastR, currentmesh));
    }
    if (changewheel) {
        copyLocalPose(RearLWheel, objectAt(RearWheelL, currentmesh));
        copyLocalPose(RearRWheel, objectAt(RearWheelR, currentmesh));
        copyLocalPose(FrontLWheel, objectAt(FrontWheelL, currentmesh));
        copyLocalPose(FrontRWheel, objectAt(FrontWheelR, currentmesh));
    }
}

// Called from onStart only, so stepping to another entry later does not retune the car.
void CarMeshHandler::applyTuning() {
    if (VehicleTuning* car = tuningOf(carcontrol)) {
        car->setMaxSpeed(at(CarMaxSpeed, currentpaint) * 2.0f);
        car->setEngineTorque(at(CarHighRPM, currentpaint) * 0.5f);
        car->setMaxEngineRPM(at(CarHighRPM, currentpaint) * 2.0f);
    }
    if (VehicleTuning* body = tuningOf(CarRigid)) body->setMass(at(CarMass, currentpaint));
}

void CarMeshHandler::refreshEntry() {
    currentislocked = isLocked(currentpaint);
    currrentprice = priceOf(currentpaint);
}

// Moves one entry on. With 2 models of 10 paints, entry 9 (model 0, paint 10) leads to entry 10
// (model 1, paint 1), and entry 19 back to entry 0. The wraps of entry and model coincide only if
// the catalogue holds exactly models x texturespercar entries. No paint is loaded here; showModel
// just points the changer at the new body.
void CarMeshHandler::NextCar() {
    if (entryCount() == 0) return;
    currentpaint = currentpaint + 1 >= entryCount() ? 0 : currentpaint + 1;
    refreshEntry();
    if (currenttexture < texturespercar) {
        ++currenttexture;
    } else {
        currenttexture = 1;
        const int models = static_cast<int>(CarMeshes.size());
        currentmesh = currentmesh + 1 >= models ? 0 : currentmesh + 1;
        // Parts are fitted only when the model changes, since paints of one model share its
        // markers.
        fitToModel();
    }
    cardescription = at(cartypename, currentmesh);
    showModel();
}

// The mirror of NextCar: with 2 models of 10 paints, entry 0 leads to entry 19, which is paint 10
// of model 1.
void CarMeshHandler::PrevoiusCar() {
    if (entryCount() == 0) return;
    currentpaint = currentpaint - 1 < 0 ? entryCount() - 1 : currentpaint - 1;
    refreshEntry();
    if (currenttexture > 1) {
        --currenttexture;
    } else {
        currenttexture = texturespercar;
        const int models = static_cast<int>(CarMeshes.size());
        // The max keeps the index at 0 rather than -1 when there are no models.
        currentmesh = currentmesh - 1 < 0 ? std::max(models - 1, 0) : currentmesh - 1;
        fitToModel();
        if (mainscene && changewheel) startRoutine(restoreControlLater());
    }
    showModel();
    cardescription = at(cartypename, currentpaint);
}

Routine CarMeshHandler::restoreControlLater() {
    co_await Seconds{1.0f};
    // Looked up after the wait, so a car control missing by then is skipped.
    if (VehicleTuning* car = tuningOf(carcontrol)) car->setCanControl(true);
}

void CarMeshHandler::Unlock() {
    currentislocked = false;
    if (currentpaint >= 0 && currentpaint < entryCount()) locked[currentpaint] = false;
    // Stores the whole list, not just this entry, so the other locks are saved as they stand in
    // memory.
    Prefs::setBoolArray("unlocked", locked);
    Prefs::setInt("cartexture", currenttexture);
    saveAtOnceOnIos();
}

// Reads the lock afresh from the list; true means the entry is still locked.
bool CarMeshHandler::BothIt() {
    currentislocked = isLocked(currentpaint);
    return currentislocked;
}

// "catcar" is read back by the changer's SetStartTexture, "carcaro" and "currentpaint" by onStart;
// texid holds the paint last loaded, which can differ from currenttexture after a step.
void CarMeshHandler::SaveData() {
    Prefs::setInt("carcaro", currentmesh);
    Prefs::setString("carpaint", carpaint);
    Prefs::setInt("catcar", texid);
    Prefs::setInt("currentpaint", currentpaint);
    saveAtOnceOnIos();
}

std::string CarMeshHandler::CarName() {
    cardescription = at(cartypename, currentpaint);
    return cardescription;
}

// Shares of a fixed full scale: a mass of 1500 gives 0.5, a speed of 150 gives 0.5. Nothing is
// clamped, so larger values exceed 1, and an entry without a value gives 0.
float CarMeshHandler::CurrentWeigth() const { return at(CarMass, currentpaint) / 3000.0f; }
float CarMeshHandler::CurrentSpeed() const { return at(CarMaxSpeed, currentpaint) / 300.0f; }
float CarMeshHandler::CurrentEnginePower() const { return at(CarMaxEnginePower, currentpaint) / 9000.0f; }

}  // namespace cc::game
