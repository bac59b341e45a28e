#pragma once
// Puts the chosen paint texture ("cartextures/<model>_t_<n>") on the shown model's material.
#include <string>

#include "platform/engine/Component.h"

namespace cc {
class MeshRenderer;
}

namespace cc::game {

class CarMeshHandler;

class CarMatChanger : public Component {
public:
    int maxtextures = 11;
    int processorlimit = 2;
    int memorylimit = 512;
    Ref<MeshRenderer> carmainrender;
    std::string currentcarname;
    int currenttexture = 1;
    bool lowdeviceshader = false;
    bool mediumdeviceshader = false;
    Ref<CarMeshHandler> carmeshhandler;

    void onCreate() override;

    void LoadTexture(int id);
    void SetStartTexture();
    void NextTexture();
    void PreviousTexture();

    // True once the start paint was applied; later model bodies take the current paint.
    bool startTextureSet() const { return startTextureSet_; }

private:
    bool startTextureSet_ = false;
};

// The resource path of a paint.
std::string carPaintPath(const std::string& modelTextureName, int paint);

}  // namespace cc::game
