/*
 * Hides its object on the first enable unless the stored birth year gives an age above 15.
 */
#include "framework/consent/deactivateWithdraw.h"

#include "framework/core/GlobalVariables.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc::VelmoraGDPR {

void deactivateWithdraw::onEnable() {
    if (checked_) return;
    checked_ = true;
    const GlobalVariables* g = GlobalVariables::find();
    const int year = g ? g->ageVerifYear : 0;
    // A missing global object gives year 0, which fails the first test and hides the entry.
    if (!(year > 15 && Time::currentYear() - year > 15)) sceneObject().setActive(false);
}

}  // namespace cc::VelmoraGDPR
