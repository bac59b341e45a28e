#pragma once
// The targeting every ad request carries, from the user's age and the app's edition.
#include "platform/services/MobileAds.h"

namespace cc {

struct AdTargeting {
    bool familyApp = false;
    bool childDirectedTreatment = false;  // the global object's TagForChildDirectedTreatment
    bool over13 = true;
    bool over16 = true;
    int birthYear = 0;  // 0: unknown
    int currentYear = 0;
};

// "G" up to 6 years, "PG" up to 11, "T" up to 17, else "MA" (also with no birth year).
const char* maxAdContentRating(int birthYear, int currentYear);
AdRequest buildTargetedRequest(const AdTargeting& t);
// over13 is false at 12 years or less, over16 at 15 or less (current year minus birth year).
bool isOver13(int birthYear, int currentYear);
bool isOver16(int birthYear, int currentYear);

// Banner requests. Without age verification a banner request carries only the family extra,
// unless the app is child-directed: then it is tagged as the table says for a four-year-old
// (the age every user of such an app is treated as). With age verification the table applies
// to the stored birth year (1900 when there is none).
struct BannerTargeting {
    bool familyApp = false;
    bool ageVerification = false;
    bool childDirectedTreatment = false;
    int birthYear = 1900;
    int currentYear = 0;
};
inline constexpr int kChildDirectedAge = 4;
AdRequest buildBannerRequest(const BannerTargeting& t);
// From the global object (its absence reads as: no family app, no age verification, 1900).
BannerTargeting bannerTargetingNow();

}  // namespace cc
