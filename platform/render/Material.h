#pragma once
// A shader and its named properties: colours ("_Color", "_TintColor", "_color1"...), floats and
// textures ("_MainTex", "_Splat_R", "_ColorMap"...) with a scale and offset per texture.
// Reading a property that was never set gives white, 0 or no texture.
#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Shader.h"

namespace cc {

class Texture2D;

class Material : public Object {
public:
    Material();
    explicit Material(std::shared_ptr<Shader> shader);
    // Finds the shader by name (nullptr and one log line when unknown: default look).
    explicit Material(const std::string& shaderName);
    Material(const Material& other);  // a copy with the same shader and properties

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
    // The shader the renderer uses (the default when none was set or found).
    const Shader& effectiveShader() const;

    void setColor(const std::string& name, const Color& c) { colors_[name] = c; }
    Color getColor(const std::string& name) const;
    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    float getFloat(const std::string& name) const;
    void setTexture(const std::string& name, std::shared_ptr<Texture2D> t) { textures_[name] = std::move(t); }
    std::shared_ptr<Texture2D> getTexture(const std::string& name) const;
    void setTextureScale(const std::string& name, const Vector2& s) { st_[name].scale = s; }
    void setTextureOffset(const std::string& name, const Vector2& o) { st_[name].offset = o; }
    Vector2 getTextureScale(const std::string& name) const;
    Vector2 getTextureOffset(const std::string& name) const;
    bool hasProperty(const std::string& name) const;

    // "_Color" and "_MainTex".
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture2D> t) { setTexture("_MainTex", std::move(t)); }

    // -1 means the shader's queue.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : effectiveShader().renderQueue(); }
    void setRenderQueue(int q) { renderQueue_ = q; }

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return textures_; }

private:
    struct ScaleOffset {
        Vector2 scale{1.0f};
        Vector2 offset{0.0f};
    };
    std::shared_ptr<Shader> shader_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::map<std::string, ScaleOffset> st_;
    int renderQueue_ = -1;
};

}  // namespace cc
