// Pickups in a built race scene on the real car: coins through the physics trigger, the magnet's
// pull, and the dive into the sea.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LevelLayout.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "game/pickups/CoinMagnet.h"
#include "game/pickups/DaveDevudiTextFeedBack.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using cc::game::DaveDevudiLevelControl;

namespace {

struct Race : test::RaceLevelRun {
    explicit Race(int n) { open(n); }
    void start() { runToRace(30); }  // the car settles on its wheels
    // A coin put `ahead` metres in front of the standing car, at coin height.
    SceneObject* coinAhead(const char* name, float ahead) {
        // Moves a coin the level already has instead of making one, so the level's coin total
        // stays as built. The name must exist in the scene, since the result is used unchecked.
        SceneObject* coin = SceneObject::find(name);
        Vector3 fwd = car->transform().forward();
        // Flattened before it is normalised: a car pitched on its suspension still gets the coin
        // the full `ahead` metres away along the ground, 1 m above the car's own origin.
        fwd.y = 0;
        fwd = glm::normalize(fwd);
        coin->transform().setPosition(car->transform().position() + fwd * ahead + Vector3(0, 1.0f, 0));
        return coin;
    }
    // Counts feedback texts that match in full, so "+ 1" does not also count a "+ 10".
    int flying(const std::string& text) const {
        int n = 0;
        for (auto* f : SceneObject::findObjectsOfType<game::DaveDevudiTextFeedBack>())
            if (f->TextToType == text) ++n;
        return n;
    }
};

}  // namespace

TEST(RaceLevelPickups, EveryCoinIsATriggerTheMagnetCanSee) {
    Race r(12);
    const auto coins = SceneObject::findObjectsWithTag("Coin");
    ASSERT_FALSE(coins.empty());
    // The level's own total must agree with the tagged coins in the scene, as the counter text is
    // measured against it.
    EXPECT_EQ(r.level->LevelCoinAmount, static_cast<int>(coins.size()));
    for (SceneObject* c : coins) {
        auto* box = c->getComponent<Collider>();
        ASSERT_NE(box, nullptr) << c->name();
        EXPECT_TRUE(box->isTrigger()) << c->name();
        EXPECT_TRUE(box->enabled()) << c->name();
        EXPECT_NE(c->layer(), LayerMask::IgnoreRaycast) << c->name();
        EXPECT_EQ(c->getComponent<Rigidbody>(), nullptr) << c->name();
    }
}

TEST(RaceLevelPickups, DrivingThroughACoinCountsItOnceWithOneFlyingText) {
    Race r(1);
    r.start();
    SceneObject* coin = r.coinAhead("Coin0", 12.0f);
    // One frame with the coin in its new place and no gas: it proves that moving the coin does not
    // collect it by itself.
    r.h.step();
    ASSERT_EQ(r.level->CoinAmount, 0);
    r.level->currentCar->throttleInput = 1.0f;
    ASSERT_TRUE(r.h.stepUntil([&] { return r.level->CoinAmount > 0; }, 60 * 5));
    r.h.step();
    EXPECT_EQ(r.level->CoinAmount, 1);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(r.flying("+ 1"), 1);
    // Collected over total: level 1 holds a single coin, so this one makes it 1 / 1.
    EXPECT_EQ(r.level->CoinText->text, "1 / 1 Coins");
    // Driving on, through and past where the coin was, gives nothing more.
    r.h.stepSeconds(1.0f);
    r.level->currentCar->throttleInput = 0.0f;
    EXPECT_EQ(r.level->CoinAmount, 1);
}

TEST(RaceLevelPickups, MagnetPullsACoinAheadIntoTheStandingCar) {
    Race r(1);
    r.start();
    SceneObject* coin = r.coinAhead("Coin0", 9.0f);
    // Taken before the magnet is switched on, as the coin's transform changes once it is pulled.
    const Vector3 from = coin->transform().position();
    auto* magnet = r.car->getComponent<game::CoinMagnet>();
    ASSERT_NE(magnet, nullptr);
    magnet->EnableAttraction();
    // Either sign will do: the coin may be collected, and so gone from the list, by the time the
    // condition is checked.
    ASSERT_TRUE(r.h.stepUntil([&] { return !magnet->AttractetCoins.empty() || r.level->CoinAmount > 0; }, 60));
    ASSERT_TRUE(r.h.stepUntil([&] { return r.level->CoinAmount > 0; }, 60 * 3));
    r.h.step();
    EXPECT_EQ(r.level->CoinAmount, 1);
    EXPECT_EQ(r.flying("+ 1"), 1);
    // Both distances use the car's present position, so a small roll of the car cannot pass for
    // movement of the coin.
    EXPECT_LT(glm::length(coin->transform().position() - r.car->transform().position()),
              glm::length(from - r.car->transform().position()));
    EXPECT_TRUE(magnet->AttractetCoins.empty());
    EXPECT_LT(r.level->currentCar->speed, 3.0f);  // the coin came, not the car
}

TEST(RaceLevelPickups, FallingIntoTheSeaSplashesAndRespawnsAtTheStart) {
    Race r(3);
    r.start();
    // Read before the car is moved; both respawn checks below measure from it.
    const Vector3 spawn = SceneObject::find("SpawnPosition")->transform().position();
    // Out over the sea beyond the island's shore, a little above the water.
    const float offshore = 1.5f * content::loadLevelLayout(content::levelLayoutPath(3)).islandRx;
    r.car->transform().setPosition(Vector3(offshore, 2.0f, 0.0f));
    r.h.step();
    // Counts splash clones by name across the scene, so a splash spawned twice for one fall shows
    // up as 2.
    auto splashes = [] {
        int n = 0;
        for (SceneObject* o : SceneObject::allObjects())
            if (o->name() == "WaterSplash(Clone)") ++n;
        return n;
    };
    ASSERT_TRUE(r.h.stepUntil([&] { return splashes() > 0; }, 60 * 3));
    EXPECT_EQ(splashes(), 1);
    // Checked with no further step after the splash is seen: by then the car must already be back
    // at the start, with its controls locked.
    EXPECT_LT(glm::length(r.car->transform().position() - spawn), 1.0f);
    EXPECT_FALSE(r.level->currentCar->canControl);
    r.h.stepSeconds(1.5f);
    // Within 1.5 s control returns and the race is still running, so a fall costs time but does
    // not end it. The limit is wider here, 2 m, as the freed car may shift a little.
    EXPECT_TRUE(r.level->currentCar->canControl);
    EXPECT_TRUE(r.level->GameStartet);
    EXPECT_FALSE(r.level->GameIsOver);
    EXPECT_LT(glm::length(r.car->transform().position() - spawn), 2.0f);
}
