#pragma once
// The texts of the rating prompts by system language. Languages without a row keep the
// scene's own texts.
#include <string>
#include <string_view>

namespace cc {

struct RatingPromptTexts {
    const char* textPictureTop;
    const char* rateIt;
    const char* textFinalPictureTitle;
    const char* yesButton;
    const char* noButton;
    const char* textNoFeedback;
    const char* cancelButton;
    const char* rateItBubble;
    const char* alreadyDoneText;
    const char* rateItAskAgainTitle;
    const char* sendButton;  // the feedback form's send button
};

struct FiveStarTexts {
    const char* textTop;
    const char* textStar;
    const char* text[5];  // one answer per star count
    const char* ok;
    const char* rateIt;
};

// nullptr for a language without a row.
const RatingPromptTexts* ratingPromptTexts(std::string_view systemLanguage);
const FiveStarTexts* fiveStarTexts(std::string_view systemLanguage);

// The language cycle of the test operation setLanguage, ending in "Unknown".
std::string nextRatingLanguage(std::string_view current);

}  // namespace cc
