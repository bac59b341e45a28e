#pragma once
// The age gate's play button, and in its consent role the consent dialog's accept button.
// Under 16 (the gate's year minus the tapped year) the decision is stored at once and the app
// goes on; older players see the consent dialog, and accepting it stores their decision. Both
// report the year once to the maker's server (offline: not at all; the answer is ignored).
#include "framework/core/ConsentAge.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::VelmoraAge {

class PlayButton : public Component {
public:
    Ref<SceneObject> GDPR;  // the consent dialog

    // Consent is asked from this age on.
    static constexpr int kConsentAge = cc::kConsentAge;

    void OnClick();
    void OnClickAfterGDPR();
    // Posts the stored year to the age exchange; the request finishes on its own object, so a
    // scene change does not leave it behind.
    Routine ageLog();
};

}  // namespace cc::VelmoraAge
