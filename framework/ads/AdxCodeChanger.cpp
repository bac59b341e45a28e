/*
 * Maps the device language to one of three ad-unit ids and writes it into the sibling AdPlayer.
 * Both lifecycle hooks go through apply, and applied_ records whether a player was found.
 */
#include "framework/ads/AdxCodeChanger.h"

#include <array>
#include <string_view>

#include "framework/ads/AdPlayer.h"
#include "platform/engine/Device.h"

namespace cc {

const std::string& AdxCodeChanger::codeForLanguage(const std::string& language) const {
    static constexpr std::array<std::string_view, 2> kFirst = {"English", "Japanese"};
    static constexpr std::array<std::string_view, 8> kSecond = {"German", "Italian", "Spanish", "Danish",
                                                                "Hebrew", "Finnish", "Korean",  "French"};
    for (auto l : kFirst)
        if (language == l) return firstWorldCode;
    for (auto l : kSecond)
        if (language == l) return secondWorldCode;
    // The names must match exactly, case included; an empty or unlisted language ends here.
    return thirdWorldCode;
}

bool AdxCodeChanger::apply() {
    AdPlayer* player = getComponent<AdPlayer>();
    if (!player) return false;
    player->adxPublisherId = codeForLanguage(Device::systemLanguage());
    return true;
}

void AdxCodeChanger::onCreate() { applied_ = apply(); }
void AdxCodeChanger::onStart() {
    // Skipped once creation succeeded, so an id changed on the player in between is kept.
    if (!applied_) applied_ = apply();
}

}  // namespace cc
