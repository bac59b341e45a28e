/*
 * Resolves shader names to shared Shader objects. A request goes first to a cache held in the
 * current Slots; on a miss, make() strips the known prefixes, looks the rest up in a fixed table
 * and derives blend mode and queue from the entry. The result, even a failed one, is cached, so
 * later requests for that name get the same object. The default shader is kept beside the cache.
 */
#include "platform/render/Shader.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"

namespace cc {

namespace {
struct BaseShader {
    const char* name;
    ShaderProgram program;
    BlendMode blend;
};

// The names scenes ask for. "Mobile/" and "Transparent/" forms are derived in find().
const BaseShader kBase[] = {
    {"Standard", ShaderProgram::Lit, BlendMode::Opaque},
    {"Diffuse", ShaderProgram::Lit, BlendMode::Opaque},
    {"VertexLit", ShaderProgram::Lit, BlendMode::Opaque},
    {"Bumped Diffuse", ShaderProgram::Lit, BlendMode::Opaque},
    {"Specular", ShaderProgram::Lit, BlendMode::Opaque},
    {"Legacy Shaders/Diffuse", ShaderProgram::Lit, BlendMode::Opaque},
    {"Unlit/Texture", ShaderProgram::Unlit, BlendMode::Opaque},
    {"Unlit/Color", ShaderProgram::Unlit, BlendMode::Opaque},
    {"Unlit/Transparent", ShaderProgram::Unlit, BlendMode::AlphaBlend},
    {"Unlit (Supports Lightmap)", ShaderProgram::Unlit, BlendMode::Opaque},
    {"Vertex Color", ShaderProgram::VertexColor, BlendMode::Opaque},
    {"Custom/VertexColor", ShaderProgram::VertexColor, BlendMode::Opaque},
    {"Custom/IslandGround", ShaderProgram::IslandGround, BlendMode::Opaque},
    {"Custom/Track", ShaderProgram::Track, BlendMode::Opaque},
    {"Custom/Water", ShaderProgram::Water, BlendMode::Opaque},
    {"Particles/Additive", ShaderProgram::Particle, BlendMode::Additive},
    {"Particles/Alpha Blended", ShaderProgram::Particle, BlendMode::AlphaBlend},
    {"Skybox/Unlit", ShaderProgram::Skybox, BlendMode::Opaque},
    {"UI/Default", ShaderProgram::Unlit, BlendMode::AlphaBlend},
};

// The sky is decided before the blend mode. Both blending modes get 3000, which buildRenderList
// files as transparent because it is not below 2500.
int queueFor(ShaderProgram p, BlendMode b) {
    if (p == ShaderProgram::Skybox) return 1000;
    return b == BlendMode::Opaque ? 2000 : 3000;
}

struct ShaderRegistry {
    std::map<std::string, std::shared_ptr<Shader>> byName;  // a found null is cached too
    std::shared_ptr<Shader> fallback;
};

// The match is exact and case-sensitive, so prefixes must be stripped before the call.
const BaseShader* base(const std::string& name) {
    for (const auto& b : kBase)
        if (name == b.name) return &b;
    return nullptr;
}

std::shared_ptr<Shader> make(const std::string& name) {
    std::string rest = name;
    // rfind with position 0 matches only at the start, so "Unlit/Transparent" is not taken for a
    // prefixed name. The 7 is the length of "Mobile/", as 12 below is that of "Transparent/".
    if (rest.rfind("Mobile/", 0) == 0) rest = rest.substr(7);
    bool transparent = false;
    if (rest.rfind("Transparent/", 0) == 0) {
        transparent = true;
        rest = rest.substr(12);
        // Accepts the prefixes in either order: "Transparent/Mobile/Diffuse" becomes "Diffuse"
        // with alpha blending and queue 3000, just as "Mobile/Transparent/Diffuse" does.
        if (rest.rfind("Mobile/", 0) == 0) rest = rest.substr(7);
    }
    const BaseShader* b = base(rest);
    if (!b) return nullptr;
    BlendMode blend = b->blend;
    // An entry that already blends keeps its mode, so "Transparent/Particles/Additive" stays
    // additive. A transparent sky is refused as unknown.
    if (transparent && blend == BlendMode::Opaque) {
        if (b->program == ShaderProgram::Skybox) return nullptr;
        blend = BlendMode::AlphaBlend;
    }
    // The shader carries the full requested name, so "Mobile/Diffuse" and "Diffuse" are separate
    // objects with the same program.
    return std::make_shared<Shader>(name, b->program, blend, queueFor(b->program, blend));
}
}  // namespace

Shader::Shader(std::string name, ShaderProgram program, BlendMode blend, int renderQueue)
    : Object(std::move(name)), program_(program), blend_(blend), renderQueue_(renderQueue) {}

std::shared_ptr<Shader> Shader::find(const std::string& name) {
    auto& reg = Slots::current().get<ShaderRegistry>();
    auto it = reg.byName.find(name);
    // Testing the iterator rather than the pointer tells a cached null from a name not yet asked
    // for, which keeps the warning to one per name.
    if (it != reg.byName.end()) return it->second;
    auto s = make(name);
    if (!s) Log::warning("Shader \"" + name + "\" not found; the default look is used");
    reg.byName[name] = s;
    return s;
}

std::shared_ptr<Shader> Shader::defaultShader() {
    auto& reg = Slots::current().get<ShaderRegistry>();
    // Built directly, not through find(), so it is a different object from the one find("Diffuse")
    // returns.
    if (!reg.fallback) reg.fallback = std::make_shared<Shader>("Diffuse", ShaderProgram::Lit, BlendMode::Opaque, 2000);
    return reg.fallback;
}

std::vector<std::string> Shader::knownNames() {
    std::vector<std::string> out;
    for (const auto& b : kBase) out.emplace_back(b.name);
    return out;
}

}  // namespace cc
