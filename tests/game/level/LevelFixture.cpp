/*
 * Assembles a race level from bare scene objects and connects it to the level controller, so tests
 * can run the real level logic frame by frame. build creates the surroundings, the car and the
 * screen first, then the controller with its references, and lets beforeStart change settings
 * before a single frame starts the level. startRace and runUntilOver then step the same harness
 * until the controller's own flags change. The two free functions supply what some tests need
 * around the level: an ad service that answers requests, and a record of scene loads.
 */
#include "LevelFixture.h"

#include "platform/engine/Scenes.h"
#include "platform/render/Material.h"

namespace cc::game::testing {

namespace {
SceneObject* ui(const std::string& name, SceneObject* parent = nullptr) { return SceneObject::create(name, parent); }
LevelText* text(const std::string& name, SceneObject* parent) {
    return ui(name, parent)->addComponent<LevelText>();
}
}  // namespace

// A timed-out race needs this service for its continue to be granted. Without it the end screen
// stays, which one of the time-out tests relies on.
InstantAdService* makeAdService() {
    SceneObject* o = SceneObject::create("VelmoraVideoAds");
    dontDestroyOnLoad(o);
    return o->addComponent<InstantAdService>();
}

void recordSceneLoads(std::vector<int>& loaded) {
    std::vector<SceneEntry> entries;
    // Build indexes run from 0 to 22. A level sits at its number plus 2, so level 20 is the last
    // entry.
    for (int i = 0; i < 23; ++i) entries.push_back({i, "scene" + std::to_string(i), [] {}});
    Scenes::setBuildSettings(entries);
    // The listener keeps a reference to the caller's vector, so the vector must still exist
    // whenever a scene is loaded.
    Scenes::addSceneLoadedListener([&loaded](const SceneInfo& s) { loaded.push_back(s.buildIndex); });
}

LevelFixture::LevelFixture(const std::string& device) { h.setDevice(device); }

// Call once per fixture. Pass false for storeLevel to start with no loadedlevel preference
// written.
void LevelFixture::build(int loadedLevel, bool storeLevel) {
    if (storeLevel) Prefs::setInt("loadedlevel", loadedLevel);
    SceneObject* spawn = SceneObject::create("SpawnPosition");
    // Tests compare a respawned car with this exact point, so changing it means changing them too.
    spawn->transform().setPosition(Vector3(10, 1, 20));
    SceneObject::create("island_empty");
    // Palms and coins are looked up by tag, not by name. The twelve coins are what the level
    // reports as LevelCoinAmount.
    for (int i = 0; i < 2; ++i) SceneObject::create("palm" + std::to_string(i))->setTag("palm");
    for (int i = 0; i < 12; ++i) SceneObject::create("coin" + std::to_string(i))->setTag("Coin");

    SceneObject* carObj = SceneObject::create("PlayerCar");
    car = carObj->addComponent<RaceCar>();
    // Sits on the same object as the car, as the stabiliser's own test arranges it too.
    stabiliser = carObj->addComponent<CarStabilizer>();

    SceneObject* canvas = ui("Canvas");
    gameUI = ui("GameUI", canvas);
    timeText = text("TimeText", gameUI);
    coinText = text("CoinText", gameUI);
    pointText = text("PointText", gameUI);
    menuUI = ui("MenuUI", canvas);
    slider = ui("TiltSensivity", menuUI)->addComponent<LevelSlider>();
    tilt = ui("TiltImage", menuUI)->addComponent<LevelImage>();
    wheel = ui("WheelImage", menuUI)->addComponent<LevelImage>();
    endUI = ui("LevelCompletetUI", canvas);
    message = text("MessageText", endUI);
    endCoins = text("EndCoinText", endUI);
    endPoints = text("EndPointText", endUI);
    feedback = text("CoinAmoutFeedBack", endUI);
    nextButton = ui("NextButton", endUI);
    record = ui("RecordFeedBack", endUI);
    ring = ui("TimerCircle", endUI)->addComponent<LevelImage>();
    for (int i = 0; i < 3; ++i) stars[i] = ui("Star" + std::to_string(i), endUI);
    continueMenu = ui("ContinueMenu", endUI);
    carUI = ui("CarUI", canvas);
    resetButton = ui("ResetButton", carUI);
    countHolder = ui("CountDownHolder", canvas);
    countDown = text("CountDown", countHolder);
    modeWindow = ui("StabilizerWindow", canvas);
    hint = ui("HintWindow", canvas);
    SceneObject* beepObj = ui("Beep");
    beepObj->addComponent<LevelAudio>();
    beep = beepObj->addComponent<BeepSound>();
    SceneObject* voice = ui("Speaker");
    auto* voiceSource = voice->addComponent<LevelAudio>();
    auto* ambient = ui("Ambient")->addComponent<LevelAudio>();

    SceneObject* manager = SceneObject::create("Manager");
    // From here to the step at the end the controller has no frame of its own, so the order in
    // which its fields are filled does not matter.
    level = manager->addComponent<DaveDevudiLevelControl>();
    level->CarControl = car;
    level->currentCar = car;
    level->GameUI = gameUI;
    level->MenuUI = menuUI;
    level->LevelCompletetUI = endUI;
    level->CarUI = carUI;
    level->CountDownHolder = countHolder;
    level->ContinueMenu = continueMenu;
    level->StabilizerWindow = modeWindow;
    level->HintWindow = hint;
    level->ResetButton = resetButton;
    level->NextButton = nextButton;
    level->RecordFeedBack = record;
    level->TimeText = timeText;
    level->CoinText = coinText;
    level->PointText = pointText;
    level->MessageText = message;
    level->CountDown = countDown;
    level->CoinAmoutFeedBack = feedback;
    level->EndCoinText = endCoins;
    level->EndPointText = endPoints;
    for (auto* s : stars) level->Stars.emplace_back(s);
    level->TiltImage = {Ref<LevelImage>(tilt)};
    level->WheelImage = {Ref<LevelImage>(wheel)};
    level->timercircle = {Ref<LevelImage>(ring)};
    level->TiltSensivity = slider;
    level->SpeakerVoice = voiceSource;
    level->AmbientAudio = ambient;
    level->BeepControl = beep;
    // The entries are not in spoken order: the cue for four comes last, after go. Keep the
    // positions when changing the list.
    level->Counting = {{"count3", 0.5f}, {"count2", 0.5f}, {"count1", 0.5f}, {"go", 0.5f}, {"count4", 0.5f}};
    level->SucessClip = {{"success1", 1}, {"success2", 1}, {"success3", 1}};
    level->LooseClip = {{"lose", 1}};
    // Levels 1 to 3 replace these 40 seconds with 30. A level left alone waits 4 seconds in the
    // mode window and then counts down for 5, so its race starts after about 9.
    level->GameStartTimeSeconds = 40.0f;
    level->CountDownTime = 5.0f;
    level->waitmodetime = 4.0f;
    for (int t = 0; t < 4; ++t) {
        RaziVoduColorPal pal;
        // Red encodes the theme and green the slot, so a test can tell which entry was applied.
        // Theme 2, slot 3 is (0.2, 0.3, 0.5).
        for (int i = 0; i < 5; ++i) pal.ColorSet.push_back(Color(0.1f * t, 0.1f * i, 0.5f, 1.0f));
        level->ColorPal.push_back(pal);
    }
    // The fixture and the level share these materials, so a test reads the very colours the level
    // has painted.
    islandMat = std::make_shared<Material>();
    trackMat = std::make_shared<Material>();
    level->Islandmat = islandMat;
    level->TrackMaterial = trackMat;
    // Runs after the defaults above, so a test's values win, and before the first frame, so the
    // level starts with them.
    if (beforeStart) beforeStart(*level);
    h.step();
}

void LevelFixture::startRace() {
    // Choosing a mode skips the four-second wait and sets Points to zero, so tests that need
    // points set them after this call.
    level->SetMediumStabilisation();
    // The countdown takes about 300 frames. The limit of 600 ends the loop without reporting a
    // failure, so callers check the state themselves.
    h.stepUntil([&] { return level->GameStartet; }, 600);
}

void LevelFixture::runUntilOver() {
    // Allows 200 seconds at 60 frames each, more than the longest clock in these tests, the 75.5
    // seconds of the clock test.
    h.stepUntil([&] { return level->GameIsOver; }, 60 * 200);
}

}  // namespace cc::game::testing
