#pragma once
// The age of consent the framework counts with: from it a player decides on consent alone;
// younger players take the age gate's child path, where no consent is asked and no house
// promotion picture is shown to them. Ages are whole years, current year minus birth year.
namespace cc {

inline constexpr int kConsentAge = 16;

inline bool underConsentAge(int birthYear, int currentYear) { return currentYear - birthYear < kConsentAge; }

}  // namespace cc
