#pragma once
// The consent settings panel of the main menu (on its own canvas "VMGDPRSettings", in front of
// the menu): a menu with the privacy policy and, for players who gave a consent, its
// withdrawal; the withdrawal asks once more before it erases the decision and starts the app
// over at the age gate.
namespace cc::VelmoraGDPR {
class VMGDPRSettings;
}

namespace cc::content {

VelmoraGDPR::VMGDPRSettings* buildConsentSettingsPanel();

}  // namespace cc::content
