#pragma once
// Fades the materials of its object's renderer to transparent: waits waitTime, swaps each
// shader for its "Transparent/" variant (when replaceShaders), lowers the "_Color" alpha from
// 1 to 0 over fadeTime and then sends "FadeCompleted" to its object. A material without a
// "_Color" cannot fade: that is logged, and "FadeCompleted" still comes after fadeTime, so an
// explosion piece never outlives its fade.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace cc {
class Material;
class Shader;
}  // namespace cc

namespace cc::game {

class Fade : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;  // empty: the renderer's own materials
    float waitTime = 0;
    float fadeTime = 1;
    bool replaceShaders = true;

    void onStart() override;
    // The transparent variant of a shader ("Mobile/" dropped, "Transparent/" in front), or
    // nullptr when there is none; looked up once per shader and kept for every fade.
    static std::shared_ptr<Shader> GetReplacementFor(const std::shared_ptr<Shader>& shader);

private:
    Routine run();
};

}  // namespace cc::game
