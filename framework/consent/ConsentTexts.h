#pragma once
// The language tables of the age gate and the consent dialogs: the age question, and the
// consent statement, captions, policy note and withdrawal texts, by the device's system
// language (names as Device reports them: "English", "German", ...). Hindi is chosen by the
// locale code "hin" instead, which overrides the system language.
//
// Long texts name the company (`myName`) where the pieces meet. The policy note marks the words
// "privacy policy" with "<color=#ffff00ff>" ... "</color>" (yellow); displayText() gives what a
// text element without rich text should show instead.
#include <optional>
#include <string>
#include <vector>

namespace cc::consent {

inline constexpr const char* kHindiLocale = "hin";
inline constexpr const char* kEnglishAgeQuestion = "WHAT YEAR WERE YOU BORN IN?";

struct ConsentTexts {
    const char* language;
    const char* accept;
    const char* accepted;
    const char* ok;
    const char* withdrawTitle;
    const char* yes;
    const char* no;
    const char* privacyLink;
    const char* bubble[2];    // statement: [0] + company + [1]
    const char* policy[3];    // note: [0] + company + [1] + company + [2]
    const char* withdraw[2];  // withdrawal text: [0] + company + [1]; [1] null: [0] names the company itself
};

// The texts of a language, or null where the scene's own texts stay (Afrikaans, Arabic,
// Hebrew, Finnish, Swedish, Unknown, ...).
const ConsentTexts* consentTextsFor(const std::string& language);
const ConsentTexts& hindiConsentTexts();
// The texts a device shows: its language's, or Hindi's under the locale code "hin".
const ConsentTexts* consentTextsFor(const std::string& language, const std::string& localeISO3);

std::string bubbleText(const ConsentTexts& t, const std::string& company);
std::string policyText(const ConsentTexts& t, const std::string& company);
std::string withdrawText(const ConsentTexts& t, const std::string& company);

// The age question of a language: nullopt where the language has no entry (the scene's text
// stays), "" where it is listed without a translation (the English question is used).
std::optional<std::string> ageQuestionFor(const std::string& language);
const char* hindiAgeQuestion();

// A table text for a text element without rich text: the colour tags removed.
std::string displayText(const std::string& stored);

// The check aid's rotation through the languages: each step's system language and locale code.
struct RotationStep {
    const char* language;
    const char* localeISO3;
};
const std::vector<RotationStep>& languageRotation();

}  // namespace cc::consent
