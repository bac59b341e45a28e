/*
 * Two builders turn age and edition flags into an ad request, and maxAdContentRating grades the
 * content for both. buildTargetedRequest trusts the over13 and over16 flags its caller filled in,
 * while buildBannerRequest works out the age in years itself. bannerTargetingNow takes the
 * snapshot the banner path starts from.
 */
#include "framework/ads/AdRequestTargeting.h"

#include "framework/core/GlobalVariables.h"
#include "platform/engine/Time.h"

namespace cc {

const char* maxAdContentRating(int birthYear, int currentYear) {
    // Only the year difference counts. A birth year of 0 gives some 2000 years and so "MA"; one
    // later than the current year gives a negative number and so "G".
    long years = static_cast<long>(currentYear) - birthYear;
    if (years <= 6) return "G";
    if (years <= 11) return "PG";
    if (years <= 17) return "T";
    return "MA";
}

bool isOver13(int birthYear, int currentYear) { return static_cast<long>(currentYear) - birthYear > 12; }
bool isOver16(int birthYear, int currentYear) { return static_cast<long>(currentYear) - birthYear > 15; }

AdRequest buildTargetedRequest(const AdTargeting& t) {
    AdRequestBuilder b;
    if (t.familyApp) b.addExtra("is_designed_for_families", "true");
    // The child tag and the consent extra exclude each other: a user under 13 gets only the tag,
    // one of 13 to 15 only the extra.
    if (t.childDirectedTreatment || !t.over13) b.tagForChildDirectedTreatment(true);
    else if (!t.over16) b.addExtra("tag_for_under_age_of_consent", "true");
    b.addExtra("max_ad_content_rating", maxAdContentRating(t.birthYear, t.currentYear));
    return b.build();
}

AdRequest buildBannerRequest(const BannerTargeting& t) {
    AdRequestBuilder b;
    if (t.familyApp) b.addExtra("is_designed_for_families", "true");
    if (!t.ageVerification && !t.childDirectedTreatment) return b.build();
    long years = t.ageVerification ? static_cast<long>(t.currentYear) - t.birthYear : kChildDirectedAge;
    if (years < 13 || t.childDirectedTreatment) b.tagForChildDirectedTreatment(true);
    else if (years <= 15) b.addExtra("tag_for_under_age_of_consent", "true");
    // The birth year is rebuilt from years, so the assumed age is rated too: in 2024 an age of 4
    // becomes 2020 and gives "G".
    b.addExtra("max_ad_content_rating", maxAdContentRating(static_cast<int>(t.currentYear - years), t.currentYear));
    return b.build();
}

BannerTargeting bannerTargetingNow() {
    BannerTargeting t;
    t.currentYear = Time::currentYear();
    if (GlobalVariables* g = GlobalVariables::find()) {
        t.familyApp = g->familyApp;
        t.ageVerification = g->ageVerification;
        t.childDirectedTreatment = g->TagForChildDirectedTreatment;
        t.birthYear = g->ageVerifYear;
    }
    return t;
}

}  // namespace cc
