#pragma once
// The five-star rating of a scene (RateItNow with its VMStars row): in a menu a "RATE APP"
// button ("RateButton") that opens the panel; in the post-ad scene the panel alone, which
// opens by itself once. Names scripts tap: "Star1" to "Star5", "StarsOk", "StarsRate".
namespace cc {
class RateItNow;
}

namespace cc::content {

RateItNow* addFiveStarRating(bool withRateButton);

}  // namespace cc::content
