#pragma once
// The driver figure's suit, helmet and old body switch, chosen from stored values at start.
#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace cc {
class MeshRenderer;
}

namespace cc::game {

// Outfit number 1..6 for a stored choice: 0 and 6 give 1, 1 and 7 give 2 ... 5 and 11 give 6;
// anything else keeps the current look.
std::optional<int> outfitNumber(int stored);

// Shared by the suit and the helmet: a stored int picks one of six textures.
class DriverOutfitTexture : public Component {
public:
    Ref<MeshRenderer> renderer;  // this object's renderer when unset
    void onStart() override;

protected:
    virtual std::string key() const = 0;
    virtual std::string textureName(int number) const = 0;
};

class RaziVodutextureContolBaby : public DriverOutfitTexture {
protected:
    std::string key() const override { return "Dress"; }
    std::string textureName(int n) const override { return "3duToonBabyGro_racesuit" + std::to_string(n); }
};

class RaziVoduTextureControlHelmet : public DriverOutfitTexture {
protected:
    std::string key() const override { return "Helmet"; }
    std::string textureName(int n) const override { return "HelmetTexture_" + std::to_string(n); }
};

// Two older bodies picked by the stored text "caro" ("0" first, "1" second); other values
// change nothing.
class RaziVoduTextureControlBuggy : public Component {
public:
    Ref<SceneObject> FirstBody;
    Ref<SceneObject> SecondBody;
    void onStart() override;
};

}  // namespace cc::game
