#pragma once
// Picks the Adx ad-unit id of the AdPlayer on the same object by the device's language.
#include <string>

#include "platform/engine/Component.h"

namespace cc {

class AdxCodeChanger : public Component {
public:
    std::string firstWorldCode = "ca-mb-app-pub-0000000000000000/0000000011";
    std::string secondWorldCode = "ca-mb-app-pub-0000000000000000/0000000012";
    std::string thirdWorldCode = "ca-mb-app-pub-0000000000000000/0000000013";

    // Applied at creation, or at start when the AdPlayer was added after this component.
    void onCreate() override;
    void onStart() override;
    // English and Japanese: first; German, Italian, Spanish, Danish, Hebrew, Finnish, Korean and
    // French: second; every other language: third.
    const std::string& codeForLanguage(const std::string& language) const;

private:
    bool apply();
    bool applied_ = false;
};

}  // namespace cc
