/*
 * Holds the English and German wordings of the rating prompts and finds them by language name. The
 * two lookups return pointers to constants that last for the whole run, so callers must not free
 * them and must be ready for null. A separate ring of language names only serves to step from one
 * language to the next, and most of its names have no wording here.
 */
#include "framework/promo/RatingTexts.h"

#include <array>

namespace cc {

namespace {

// The strings are matched to the struct's fields by position, the eighth being rateItBubble, for
// example. As all fields have the same type, a swapped pair would still compile and show the wrong
// text.
const RatingPromptTexts kEnglish{
    "DO YOU LIKE THIS APP?", "RATE ME", "RATE IT NOW!", "RATE US", "LEAVE FEEDBACK", "Your feedback (optional):",
    "Cancel", "I love stars!\nHelp me and rate the app!\nThank you!", "ALREADY DONE", "PLEASE, PLEASE, PLEASE!",
    "SEND"};
const RatingPromptTexts kGerman{
    "GEFÄLLT DIR DIESE APP?", "BEWERTEN", "BEWERTE SIE JETZT!", "BEWERTEN", "RÜCKMELDUNG", "Dein Feedback (optional):",
    "Abbrechen", "Ich liebe Sterne!\nHilf mir und bewerte die App!\nDanke!", "BEREITS ERLEDIGT",
    "BITTE, BITTE, BITTE!", "SENDEN"};

// The inner braces fill text[0] to text[4], so the answer for a star count sits at that count
// minus one.
const FiveStarTexts kEnglishStars{"HOW DO YOU LIKE THIS APP?\nRATE IT NOW!",
                                  "CLICK ON THE STARS.",
                                  {"Ohh, we will do our best to make it better! Thank you.",
                                   "Hmm, we will make it better! Thank you.", "Ok, thank you. Stay tuned for updates!",
                                   "Oh, thank you for your positive rating!",
                                   "Ohh, thank you!\nThat makes us really happy!!"},
                                  "OK",
                                  "RATE APP"};
const FiveStarTexts kGermanStars{"WIE GEFÄLLT DIR DIESE APP?\nBEWERTE SIE JETZT!",
                                 "TIPPE AUF DIE STERNE.",
                                 {"Oh, wir geben unser Bestes, sie besser zu machen! Danke.",
                                  "Hmm, wir machen sie besser! Danke.", "Ok, danke. Bleib dran für Neues!",
                                  "Oh, danke für deine gute Bewertung!", "Ohh, danke!\nDas freut uns wirklich sehr!!"},
                                 "OK",
                                 "APP BEWERTEN"};

// The size must match the number of names: a missing one would leave a null pointer at the end,
// which the comparison in nextRatingLanguage would then read.
constexpr std::array<const char*, 23> kCycle = {
    "English",   "German",     "Italian",  "Spanish",   "French",  "Russian", "Vietnamese", "Turkish",
    "Thai",      "Swedish",    "Romanian", "Portuguese", "Polish", "Japanese", "Indonesian", "Hungarian",
    "Finnish",   "Arabic",     "ChineseSimplified", "Hindi", "Persian", "ChineseTraditional", "Unknown"};

}  // namespace

const RatingPromptTexts* ratingPromptTexts(std::string_view language) {
    if (language == "English") return &kEnglish;
    if (language == "German") return &kGerman;
    return nullptr;
}

const FiveStarTexts* fiveStarTexts(std::string_view language) {
    if (language == "English") return &kEnglishStars;
    if (language == "German") return &kGermanStars;
    return nullptr;
}

std::string nextRatingLanguage(std::string_view current) {
    // The modulo closes the ring: "German" at index 1 gives "Italian", and "Unknown" at index 22
    // gives 23 % 23 = 0, "English".
    for (size_t i = 0; i < kCycle.size(); ++i)
        if (current == kCycle[i]) return kCycle[(i + 1) % kCycle.size()];
    // A name outside the ring, an empty one included, starts it again at "English".
    return kCycle[0];
}

}  // namespace cc
