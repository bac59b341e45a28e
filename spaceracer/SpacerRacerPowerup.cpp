/*
 * Carries out what a collected power-up does: credits and the on-screen message come at once,
 * while the speed kinds also drive the player's multiplier through two chained tweens. When the
 * second tween completes, both handles are cleared and the PowerupManager is told; Cancel instead
 * stops them early and puts the multiplier back to 1.
 */
#include "spaceracer/SpacerRacerPowerup.h"

#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/PowerupManager.h"
#include "spaceracer/RunPlayer.h"

namespace cc::spaceracer {

namespace {
std::string plus(const std::string& text, int amount) { return text + " +" + std::to_string(amount); }

void restoreMultiplier() {
    if (RunPlayer* p = GameSpaceRacerManager::Player()) p->setSpeedMultiplier(1.0f);
}
}  // namespace

void BonusCredits::ApplyPowerup() {
    GameSpaceRacerManager::AwardCredits(static_cast<float>(bonusAmount), ID);
    GameSpaceRacerManager::ShowInfo(plus(infoText, bonusAmount), 1);
    // Nothing here lasts, so completion is reported straight away.
    PowerupManager::OnPowerupCompleted(this);
}

void LifeCollect::ApplyPowerup() {
    GameSpaceRacerManager::ShowInfo(plus(infoText, creditBonus), ID);
    GameSpaceRacerManager::ApplyLife(lifesplus);
    GameSpaceRacerManager::AwardCredits(static_cast<float>(creditBonus), ID);
}

void LifeCollect::Cancel() {
    if (!tween.running()) return;
    tween.cancel();
    restoreMultiplier();
    tween = {};
}

void SpeedChangePowerup::change(float factor, float hold, float fadeIn, float fadeOut) {
    RunPlayer* p = GameSpaceRacerManager::Player();
    // Without a player no tween starts, so completion has to be reported here.
    if (!p) {
        PowerupManager::OnPowerupCompleted(this);
        return;
    }
    // The tweens may outlive the player or this power-up, so both are held by Ref and tested
    // before use.
    Ref<RunPlayer> player(p);
    auto get = [player] { return player ? player->SpeedMultiplier() : 1.0f; };
    auto set = [player](float m) {
        if (player) player->setSpeedMultiplier(m);
    };
    Ref<SpeedChangePowerup> self(this);
    tween = Tween::to(get, set, factor, fadeIn);
    // For a factor of 0.5, a hold of 5 s and fades of 0.5 s, the multiplier drops in 0.5 s, stays
    // for 5 s and returns to 1 by 6 s.
    back = tween.then(Tween::to(get, set, 1.0f, fadeOut).delay(hold).onComplete([self] {
        if (!self) return;
        self->tween = self->back = {};
        PowerupManager::OnPowerupCompleted(self.get());
    }));
}

void SpeedChangePowerup::Cancel() {
    // Both handles count, because the way back may be running when the first tween is over.
    if (!tween.running() && !back.running()) return;
    tween.cancel();
    back.cancel();
    restoreMultiplier();
    tween = back = {};
}

void SlowMotion::ApplyPowerup() {
    GameSpaceRacerManager::ShowCountdown(plus(infoText, creditBonus), duration, fadeTime, ID);
    GameSpaceRacerManager::AwardCredits(static_cast<float>(creditBonus), ID);
    // One fade time serves both the way in and the way back.
    change(speedFactor, duration, fadeTime, fadeTime);
}

void SpeedBoost::ApplyPowerup() {
    GameSpaceRacerManager::ShowCountdown(plus(infoText, creditBonus), boostTime, fadeInTime, ID);
    GameSpaceRacerManager::AwardCredits(static_cast<float>(creditBonus), ID);
    change(boostAmount, boostTime, fadeInTime, fadeOutTime);
}

}  // namespace cc::spaceracer
