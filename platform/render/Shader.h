#pragma once
// Shaders are found by name. The names the game uses map onto a handful of programs the GL
// backend implements; "Mobile/<name>" is the same program as "<name>", and
// "Transparent/<name>" is its alpha-blended variant. An unknown name gives nullptr and one log
// line per name; a material without a shader draws with the default lit look.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace cc {

enum class ShaderProgram {
    Lit,          // diffuse texture * _Color, directional light, ambient, shadows, fog
    Unlit,        // texture * _Color, fog
    VertexColor,  // vertex colour * _Color, lit
    IslandGround, // "_Splat_R/G/B" blended by "_ColorMap" channels, lit
    Track,        // "_color1".."_color3" picked by the vertex colour channels, * _Color, lit
    Particle,     // texture * "_TintColor" * vertex colour * 2
    Skybox,       // unlit, never fogged, drawn behind everything
    Water,        // texture * _Color drifting slowly, lit through moving waves ("_WaveHeight",
                  // "_WaveLength", "_WaveSpeed") with the sun's glints, fog
};

enum class BlendMode { Opaque, AlphaBlend, Additive };

class Shader : public Object {
public:
    Shader(std::string name, ShaderProgram program, BlendMode blend, int renderQueue);

    // nullptr when no shader has that name (logged once per name).
    static std::shared_ptr<Shader> find(const std::string& name);
    // The shader drawn when a material has none or its shader was not found.
    static std::shared_ptr<Shader> defaultShader();
    // Every base name the lookup knows (without the "Mobile/" and "Transparent/" forms).
    static std::vector<std::string> knownNames();

    ShaderProgram program() const { return program_; }
    BlendMode blend() const { return blend_; }
    bool isTransparent() const { return blend_ != BlendMode::Opaque; }
    int renderQueue() const { return renderQueue_; }  // 1000 background, 2000 geometry, 3000 transparent

private:
    ShaderProgram program_;
    BlendMode blend_;
    int renderQueue_;
};

}  // namespace cc
