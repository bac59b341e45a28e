#pragma once
// Set by the loading indicator while a scene loads; the banner manager shows no banner meanwhile.
// Process-wide (engine slot).
namespace cc {

bool& bannerLoadingFlag();

}  // namespace cc
