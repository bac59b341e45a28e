#pragma once
// What start-up leaves behind for the rest of the app: the persistent global object with the
// app's identity, edition settings and common query, and the age decision of this run. The
// pre-ad builds it in the first scene; a developer start in another scene builds the same
// without showing anything, so every scene runs as it would after a real start.
#include <string>

namespace cc {

class GlobalVariables;

struct StartupConfig {
    std::string appName;
    std::string appVersion;
    std::string bundleId;
    int versionCode = 0;
    bool premiumApp = false;
    bool familyApp = false;
    bool ageVerification = true;
    bool childDirected = false;  // TagForChildDirectedTreatment
    bool noAgeGateShow = false;
};

// The "underground" variant and the premium edition have no gate and no family tagging.
void applyEditionRules(StartupConfig& config);
// The global object's identity and edition fields (premium and family are only ever set).
void fillGlobal(GlobalVariables& g, const StartupConfig& config);
// The common query, with the version record of the scene object "About" when it exists.
std::string commonQueryWithVersion(const StartupConfig& config);
// The stored age decision applied at the start of a run: child-directed treatment stores its
// own, an unfinished decision is discarded, a switched-off gate stores 1900, and a stored
// decision gives this run its birth year.
void applyAgeDecision(GlobalVariables* g, const StartupConfig& config);
// The stored age decision says the player is a child: every player under child-directed
// treatment, and under age verification one whose decided birth year is under the age of
// consent.
bool knownChild(const StartupConfig& config);

// A developer start: creates (or reuses) the global object as a cold start would and fills it.
GlobalVariables& startWithoutPreAd(StartupConfig config);

}  // namespace cc
