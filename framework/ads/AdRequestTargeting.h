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

}  // namespace cc
