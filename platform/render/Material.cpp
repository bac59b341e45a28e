/*
 * Keeps one map of named properties per type and answers reads with a neutral default when the
 * name is absent. Reads use find(), so asking for a property never adds it and hasProperty() stays
 * truthful.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture2D.h"

namespace cc {

Material::Material() : Object("Material") {}
Material::Material(std::shared_ptr<Shader> shader) : Object("Material"), shader_(std::move(shader)) {}
Material::Material(const std::string& shaderName) : Object("Material"), shader_(Shader::find(shaderName)) {}
// The maps are copied, so later changes to one material leave the other alone, but the shader and
// textures themselves stay shared.
Material::Material(const Material& other)
    : Object(other), shader_(other.shader_), colors_(other.colors_), floats_(other.floats_),
      textures_(other.textures_), st_(other.st_), renderQueue_(other.renderQueue_) {}

const Shader& Material::effectiveShader() const { return shader_ ? *shader_ : *Shader::defaultShader(); }

Color Material::getColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

float Material::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture2D> Material::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

Vector2 Material::getTextureScale(const std::string& name) const {
    auto it = st_.find(name);
    return it == st_.end() ? Vector2(1.0f) : it->second.scale;
}

Vector2 Material::getTextureOffset(const std::string& name) const {
    auto it = st_.find(name);
    return it == st_.end() ? Vector2(0.0f) : it->second.offset;
}

// A scale or offset alone does not count as having the texture, while a texture set to nullptr
// does.
bool Material::hasProperty(const std::string& name) const {
    return colors_.count(name) || floats_.count(name) || textures_.count(name);
}

}  // namespace cc
