#pragma once
// The automatic rating prompt of a menu scene ("Rate It Automatic"): its own canvas in front of
// the menu, a veil that takes every touch, and the four screens of the card (the question, the
// thanks after a yes, the feedback form after a no, the ask-again screen), with buttons bound
// to the prompt's operations. Element names are what scripts tap: "RateYes", "RateNo",
// "RateClose", "RateMe", "FeedbackSend", "FeedbackCancel", "FeedbackRate", "AskAgainRate",
// "AlreadyDone", and the text field "FeedbackInput".
namespace cc {
class RateItAutomatic;
}

namespace cc::content {

struct RatingPromptOptions {
    bool instantStart = true;  // a few seconds after the scene starts, once due
};

RateItAutomatic* addRatingPrompt(const RatingPromptOptions& options = {});

}  // namespace cc::content
