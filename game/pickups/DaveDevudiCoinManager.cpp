/*
 * Turns the car's trigger contacts into score, time, boosts and on-screen feedback. onStart looks
 * up the collaborators once; after that each contact goes through pickUp, which picks a handler by
 * the tag of the touched object. The handlers write straight into the counters of GameManager, and
 * those for collected items also play a clip and spawn a text that glides to a display anchor. The
 * anchors arrive with the SetTargets message; a text spawned with a null anchor stays where it
 * first appears.
 */
#include "game/pickups/DaveDevudiCoinManager.h"

#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "game/pickups/CoinMagnet.h"
#include "game/pickups/DaveDevudiTextFeedBack.h"
#include "game/pickups/DaveDevudiTextTranslate.h"
#include "game/pickups/FollowTarget.h"
#include "game/pickups/MainCamera.h"
#include "game/pickups/WayPointManager.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace cc::game {

// The message names for the view switch differ from the methods that answer them, so a search for
// a sender must use the quoted names.
DaveDevudiCoinManager::DaveDevudiCoinManager() {
    on("SetTargets", &DaveDevudiCoinManager::SetTargets);
    on("SwitchViewNormal", &DaveDevudiCoinManager::SwitchArrowNormal);
    on("SwitchViewFps", &DaveDevudiCoinManager::SwitchArrowFps);
}

void DaveDevudiCoinManager::onStart() {
    // Looked up before the arrow, because the arrow's first target is read from it a few lines
    // down.
    if (SceneObject* cm = SceneObject::find("CheckpointManager")) checkpointmanager = cm->getComponent<WayPointManager>();
    if (Transform* a = transform().find("Arrow")) {
        Arrow = &a->sceneObject();
        arrowhandler = Arrow->getComponent<FollowTarget>();
        if (arrowhandler && checkpointmanager) arrowhandler->target = checkpointmanager->current();
    }
    // References that are already set are kept; the lookups here only fill the empty ones.
    if (!CarControl) CarControl = getComponent<RaceCar>();
    if (!CarRigid) CarRigid = getComponent<Rigidbody>();
    if (SceneObject* m = SceneObject::find("Manager")) GameManager = m->getComponent<DaveDevudiLevelControl>();
    if (auto* cc = getComponent<CarController>()) NormalMaxSpeed = cc->maxSpeed;
    // The loop does not stop at the first match, so when several live components answer "DoBoost"
    // the last one in the list becomes the handler.
    if (!boosthandler)
        for (const auto& c : sceneObject().components())
            if (c->isAlive() && c->answers("DoBoost")) boosthandler = c.get();
    if (!magnethandler) magnethandler = getComponent<CoinMagnet>();
    SceneObject* audio = SceneObject::create("CollectAudio", &sceneObject());
    audio->transform().setLocalPosition(Vector3(0.0f));
    CollectAudio = audio->addComponent<LevelAudio>();
    FollowScript = mainCameraObject();
}

// The message must carry the scene object that holds the level controller. With any other value
// the anchors keep what they had.
void DaveDevudiCoinManager::SetTargets(const Value& levelObject) {
    auto* o = levelObject.as<SceneObject>();
    auto* level = o ? o->getComponent<DaveDevudiLevelControl>() : nullptr;
    if (!level) return;
    TimeTarget = level->TimeTarget;
    SpecialTarget = level->SpecialTarget;
    PointTarget = level->PointsTarget;
    CoinTarget = level->CoinTarget;
}

// The collider goes along because a checkpoint without a box of its own switches off the touched
// volume instead.
void DaveDevudiCoinManager::onTriggerEnter(Collider& other) { pickUp(other.sceneObject(), &other); }

void DaveDevudiCoinManager::pickUp(SceneObject& other, Collider* volume) {
    // The private handlers use GameManager without testing it and rely on this guard, so call them
    // only from here.
    if (!GameManager || !GameManager->GameStartet) return;
    // A car of several colliders reports one volume more than once; a taken pickup is hidden.
    if (!other.activeInHierarchy()) return;
    // Held in a Ref and tested again before every tag, because CollectHelmet destroys the object
    // while the later tests are still to come.
    Ref<SceneObject> o(&other);
    // Each tag is tested on its own, in this order.
    if (o && o->compareTag("Coin")) CollectCoin(*o);
    if (o && o->compareTag("Clock")) CollectTime(*o);
    if (o && o->compareTag("checkpoint")) PassCheckpoint(*o, volume);
    // Pads are heard too: the boost clip, which the boost itself does not play.
    if (o && o->compareTag("Boost")) {
        play(BoostCollectSound);
        boost(6);
        o->setActive(false);
    }
    // Unlike a "Boost" object this one stays active, so driving into it again boosts again.
    if (o && o->compareTag("Speed")) {
        play(BoostCollectSound);
        boost(3);
    }
    if (o && o->compareTag("Helmet")) CollectHelmet(*o);
    if (o && o->compareTag("magnet")) CollectMagnet(*o);
    if (o && o->compareTag("Water")) WaterDive();
    // The catapult answers "DoPump" when one is built on the volume; otherwise nothing happens.
    if (o && o->compareTag("catapult")) o->sendMessage("DoPump");
}

void DaveDevudiCoinManager::CollectCoin(SceneObject& coin) {
    if (CollectAudio && CoinCollectSound.valid()) play(CoinCollectSound);
    effect();
    GameManager->CoinAmount += 1;
    GameManager->UpDateCoinFeedBack();
    SpawnText("+ 1", CoinTarget.get());
    // Hiding the coin is what makes the active test in pickUp refuse a second contact, so it is
    // counted once.
    coin.setActive(false);
    if (magnethandler) magnethandler->forget(coin);
}

void DaveDevudiCoinManager::CollectTime(SceneObject& clock) {
    play(ClockCollectSound);
    effect();
    // The amount and the text below are separate literals and must be changed together.
    GameManager->GameTime += 30.0f;
    SpawnText("+ 30 sec", TimeTarget.get());
    clock.setActive(false);
}

// Only the current checkpoint counts, so one entered out of order changes nothing and keeps its
// collider. Passing it disables the collider first, so the same volume does not report the car
// again.
void DaveDevudiCoinManager::PassCheckpoint(SceneObject& checkpoint, Collider* volume) {
    if (!checkpointmanager || checkpointmanager->current() != &checkpoint) return;
    Collider* box = checkpoint.getComponent<BoxCollider>();
    if (!box) box = volume;
    if (box) box->setEnabled(false);
    // The advance stops short of the appended track end.
    if (checkpointmanager->currentcheckpoint < static_cast<int>(checkpointmanager->CheckPoints.size()) - 2)
        checkpointmanager->currentcheckpoint += 1;
    // With five gates and the track end the list has 6 entries, so the index rises only while it
    // is below 4 and rests on 4, the last gate. The arrow therefore keeps pointing at that gate
    // after it is passed.
    if (arrowhandler) arrowhandler->target = checkpointmanager->current();
    play(ClockCollectSound);
    effect();
    GameManager->GameTime += 3.0f;
    SpawnText("+ 3 sec", TimeTarget.get());
}

void DaveDevudiCoinManager::CollectHelmet(SceneObject& helmet) {
    play(HelmetCollectSound);
    effect();
    // The points text catches up at the next points update.
    GameManager->Points += 1000;
    SpawnText("+ 1000", CoinTarget.get());
    // Hidden as well as destroyed, so the active test refuses another contact for as long as the
    // object still exists.
    helmet.setActive(false);
    destroy(&helmet);
}

void DaveDevudiCoinManager::CollectMagnet(SceneObject& magnet) {
    // Tested before anything else, so a refused magnet makes no sound, spawns no text and can be
    // taken on a later entry.
    if (!magnethandler || magnethandler->Attraction) return;  // one magnet at a time; this one stays
    play(CoinCollectSound);
    magnethandler->EnableAttraction();
    SpawnText("Magnet", SpecialTarget.get());
    magnet.setActive(false);
}

void DaveDevudiCoinManager::WaterDive() {
    SceneObject* splash = nullptr;
    if (WaterSplash)
        splash = instantiate(*WaterSplash, transform().position(), Quat::Euler(90.0f, 0.0f, 0.0f));
    // The camera is turned to the splash before the respawn is requested. Without a splash it
    // keeps its target.
    if (splash) aimFollowCamera(*splash);
    // A dive after the race has ended still splashes but asks for no respawn.
    if (GameManager->GameStartet && !GameManager->GameIsOver) GameManager->RespawnAtPosition(transform(), 1);
}

// The handler is known only as a Component, so the boost travels as a message. Without a handler
// the pad still plays its sound.
void DaveDevudiCoinManager::boost(int amount) {
    if (boosthandler) boosthandler->receive("DoBoost", Value(amount));
}

void DaveDevudiCoinManager::SwitchArrowNormal() {
    if (Arrow) Arrow->transform().setLocalPosition(ArrowNormalPosition);
}

void DaveDevudiCoinManager::SwitchArrowFps() {
    if (Arrow) Arrow->transform().setLocalPosition(ArrowFpsPosition);
}

void DaveDevudiCoinManager::SpawnText(const std::string& text, SceneObject* target) {
    if (!CarCanvas) return;
    // This position is provisional: Move puts the copy at the car's screen point when there is a
    // main camera.
    SceneObject* copy = instantiate(*CarCanvas, transform().position(), Quaternion(1, 0, 0, 0));
    if (!copy) return;
    if (auto* move = copy->getComponent<DaveDevudiTextTranslate>()) move->Move(target ? &target->transform() : nullptr, &transform());
    // DaveDevudiTextFeedBack copies TextToType in its onStart, so it has to be set before the copy
    // starts.
    if (auto* fb = copy->getComponent<DaveDevudiTextFeedBack>()) fb->TextToType = text;
}

// Feedback alone: CoinAmount is not changed here, so the caller must do the counting. An amount of
// 5 shows "+ 5".
void DaveDevudiCoinManager::SetCoinBonus(int amount) {
    effect();
    SpawnText("+ " + std::to_string(amount), CoinTarget.get());
}

// A clip that is not set is skipped silently, so callers need no test of their own.
void DaveDevudiCoinManager::play(const LevelClip& clip) {
    if (CollectAudio && clip.valid()) CollectAudio->playOneShot(clip);
}

void DaveDevudiCoinManager::effect() {
    if (CoinPickUpEffect) instantiate(*CoinPickUpEffect, transform().position(), CoinPickUpEffect->transform().rotation());
}

}  // namespace cc::game
