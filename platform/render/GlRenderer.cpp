#include "platform/render/GlRenderer.h"

// Inner design. The renderer keeps GPU copies of meshes and textures in maps keyed by the asset,
// each with the asset's version and a weak reference to it: a copy is uploaded on first use,
// refilled when the asset's version changed (a texture of the same size in place), and released
// at the start of the next frame once nobody holds the asset. Scene shaders are compiled per
// variant (material kind x shadow mode x fog) on first use and kept for the renderer's life.
// A frame renders every camera in order: the sun's shadow map around the near part of the view,
// the camera's viewport and clear, the scene pass sorted by the render list (opaque, then
// transparent), then particles as camera-facing quads built on the CPU. The immediate-mode
// overlay is drawn at the end of the frame from the frame's 2D draw list. When a scene has
// loaded, its first frame end also renders each camera once per allowed shadow mode without
// showing it, so every variant and upload is ready before the player sees the scene.

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"

namespace cc {

namespace {

constexpr int kMeshFloats = 18;    // position 3, normal 3, tangent 4, uv 2, uv2 2, colour 4
// A skinned mesh adds bone indices 4, bone weights 4 and one position offset 3 per GPU blend shape.
constexpr int kSkinFloats = kMeshFloats + 8 + 3 * kMaxGpuBlendShapes;
constexpr int kSpriteFloats = 9;   // position 3, uv 2, colour 4

// `common`: a chunk both stages share, after the defines.
GLuint compile(GLenum type, const char* body, const std::string& defines, std::string* error, const char* common) {
    GLuint s = glCreateShader(type);
    const char* parts[5] = {gl::glslPrefix(), defines.c_str(), type == GL_VERTEX_SHADER ? gl::kSkinVertex : "", common, body};
    glShaderSource(s, 5, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, std::string* error, const std::string& defines = "", const char* common = "") {
    GLuint v = compile(GL_VERTEX_SHADER, vs, defines, error, common);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, defines, error, common);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void setColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

// Whether triangles close on themselves with one winding: every edge between two positions (so
// vertices split at a seam, or a hair apart where a ring closes, still join) runs once each way.
// Towards a light, the nearest surface of such a solid always faces it, so the shadow map can
// leave out the faces turned away.
bool closedSurface(const std::vector<Vector3>& positions, const std::vector<uint32_t>& tris) {
    if (tris.empty() || tris.size() % 3) return false;
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (uint32_t v : tris) {
        if (v >= positions.size()) return false;
        lo = glm::min(lo, positions[v]);
        hi = glm::max(hi, positions[v]);
    }
    const Vector3 size = hi - lo;
    const float step = std::max({size.x, size.y, size.z, 1e-6f}) * 1e-5f;
    struct KeyHash {
        size_t operator()(const std::array<int32_t, 3>& k) const {
            return (static_cast<size_t>(k[0]) * 73856093u) ^ (static_cast<size_t>(k[1]) * 19349663u) ^ (static_cast<size_t>(k[2]) * 83492791u);
        }
    };
    std::unordered_map<std::array<int32_t, 3>, uint32_t, KeyHash> ids;
    std::vector<uint32_t> idOf(positions.size(), UINT32_MAX);
    auto id = [&](uint32_t v) {
        if (idOf[v] != UINT32_MAX) return idOf[v];
        const Vector3 g = glm::round(positions[v] / step);
        const std::array<int32_t, 3> key{static_cast<int32_t>(g.x), static_cast<int32_t>(g.y), static_cast<int32_t>(g.z)};
        return idOf[v] = ids.emplace(key, static_cast<uint32_t>(ids.size())).first->second;
    };
    std::unordered_map<uint64_t, int> edges;  // directed edge -> times it runs
    for (size_t t = 0; t < tris.size(); t += 3) {
        const uint32_t c[3] = {id(tris[t]), id(tris[t + 1]), id(tris[t + 2])};
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) continue;  // no area (a pole's fan)
        for (int e = 0; e < 3; ++e) ++edges[(static_cast<uint64_t>(c[e]) << 32) | c[(e + 1) % 3]];
    }
    for (const auto& [edge, n] : edges) {
        auto back = edges.find((edge << 32) | (edge >> 32));
        if (back == edges.end() || back->second != n) return false;
    }
    return true;
}

struct MeshGpu {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<size_t, size_t>> ranges;  // per sub-mesh: first index, count
    std::vector<bool> closed;  // per sub-mesh: a solid (see closedSurface)
    bool skinned = false;  // carries bone and blend-shape attributes
};

struct TexGpu {
    std::weak_ptr<Texture2D> owner;
    uint64_t version = 0;
    GLuint id = 0;
    int width = 0, height = 0;
    bool mipmapped = false;
    bool alpha = false;  // one channel, swizzled to white with alpha
};

// A soft round spot for particles whose material brings no texture.
std::shared_ptr<Texture2D> makeParticleSpot() {
    const int n = 32;
    auto t = std::make_shared<Texture2D>(n, n);
    t->setName("particle spot");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            t->setPixel(x, y, Color(1, 1, 1, a * a));
        }
    t->wrapMode = WrapMode::Clamp;
    return t;
}

float floatOr(const Material& m, const char* name, float fallback) { return m.hasProperty(name) ? m.getFloat(name) : fallback; }

// The camera's clear within its viewport; the first camera always starts from a defined picture.
void clearView(const Camera& cam, int index, int vx, int vy, int vw, int vh) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    GLbitfield clear = 0;
    if (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor) {
        Color bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (index == 0 && !(clear & GL_COLOR_BUFFER_BIT)) {
        glClearColor(0, 0, 0, 1);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    }
    // Depth shares its words with the stencil: clearing both together lets software rasterisers
    // fill whole words instead of masking every pixel's depth bits in place.
    if (clear & GL_DEPTH_BUFFER_BIT) clear |= GL_STENCIL_BUFFER_BIT;
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

// One compiled variant of the scene shader (material kind x shadow mode x fog).
struct SceneProgram {
    GLuint id = 0;
    struct {
        GLint model, view, proj, normalMat, lightVP, mainTex, mainST, color, splatR, splatG, splatB, colorMap, splatST,
            color1, color2, color3, lightDir, lightColor, ambient, shadowMap, shadowStrength, shadowTexel, fogColor,
            fogStart, fogEnd, alphaBlend, bones, shapeWeights, time, wave, eye, shore, sandColor, vertexColor, fogFloor;
    } u{};
    uint64_t pass = 0;  // the camera pass whose shared uniforms it holds
};

struct GlRenderer::Impl {
    GLuint shadow = 0, shadowSkinned = 0, sprite = 0;
    std::map<int, SceneProgram> scenes;  // by kind * 100 + shadow * 10 + fog
    SceneProgram* current = nullptr;
    uint64_t pass = 0;
    std::string compileError;
    GLint shadowMVP = -1, shadowSkinnedMVP = -1, shadowBones = -1, shadowShapes = -1;
    struct {
        GLint mvp, view, tex, tint, fog, additive, fogColor, fogStart, fogEnd;
    } su{};
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    int shadowFiltered = -1;  // the map's filter: 1 linear (soft), 0 nearest (hard), -1 not set
    int fbW = 1, fbH = 1;
    std::map<const Mesh*, MeshGpu> meshes;
    std::map<const Texture2D*, TexGpu> textures;
    std::shared_ptr<Texture2D> particleSpot = makeParticleSpot();
    std::vector<float> scratch;
    int variantsBuilt = 0, uploads = 0;  // since the renderer was made

    ~Impl() {
        for (auto& [k, m] : meshes) release(m);
        for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
        for (auto& [k, p] : scenes) glDeleteProgram(p.id);
        glDeleteProgram(shadow);
        glDeleteProgram(shadowSkinned);
        glDeleteProgram(sprite);
    }

    static void release(MeshGpu& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
        m.vao = m.vbo = m.ebo = 0;
    }

    // GPU objects of meshes and textures nobody holds any more.
    void collect() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    MeshGpu& upload(const std::shared_ptr<Mesh>& mesh) {
        MeshGpu& g = meshes[mesh.get()];
        auto held = g.owner.lock();
        if (held == mesh && g.version == mesh->version() && g.vao) return g;
        ++uploads;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        g.owner = mesh;
        g.version = mesh->version();
        const Mesh& m = *mesh;
        const size_t n = m.vertices.size();
        g.skinned = m.isSkinned();
        const int floats = g.skinned ? kSkinFloats : kMeshFloats;
        scratch.assign(n * static_cast<size_t>(floats), 0.0f);
        for (size_t i = 0; i < n; ++i) {
            float* v = &scratch[i * static_cast<size_t>(floats)];
            Vector3 nrm = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
            Vector4 tan = i < m.tangents.size() ? m.tangents[i] : Vector4(1, 0, 0, 1);
            Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2(0);
            Vector2 uv2 = i < m.uv2.size() ? m.uv2[i] : uv;
            Color c = i < m.colors.size() ? m.colors[i] : Color::white();
            const float all[kMeshFloats] = {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, nrm.x, nrm.y, nrm.z,
                                            tan.x, tan.y, tan.z, tan.w, uv.x, uv.y, uv2.x, uv2.y, c.r, c.g, c.b, c.a};
            std::copy(all, all + kMeshFloats, v);
            if (!g.skinned) continue;
            // Without weights every vertex follows bone 0 (a mesh with blend shapes only).
            BoneWeight w = i < m.boneWeights.size() ? m.boneWeights[i] : BoneWeight{};
            for (int k = 0; k < 4; ++k) {
                v[kMeshFloats + k] = static_cast<float>(w.boneIndex[static_cast<size_t>(k)]);
                v[kMeshFloats + 4 + k] = w.weight[static_cast<size_t>(k)];
            }
        }
        if (g.skinned) {
            const size_t shapes = std::min<size_t>(m.blendShapes.size(), kMaxGpuBlendShapes);
            for (size_t s = 0; s < shapes; ++s) {
                const BlendShape& shape = m.blendShapes[s];
                for (size_t k = 0; k < shape.indices.size(); ++k) {
                    float* d = &scratch[shape.indices[k] * static_cast<size_t>(floats) + kMeshFloats + 8 + 3 * s];
                    d[0] = shape.deltaPositions[k].x;
                    d[1] = shape.deltaPositions[k].y;
                    d[2] = shape.deltaPositions[k].z;
                }
            }
        }
        std::vector<uint32_t> idx;
        g.ranges.clear();
        g.closed.clear();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& t = m.triangles(s);
            g.ranges.emplace_back(idx.size(), t.size());
            g.closed.push_back(closedSurface(m.vertices, t));
            idx.insert(idx.end(), t.begin(), t.end());
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
        const GLsizei stride = floats * static_cast<GLsizei>(sizeof(float));
        const int sizes[6 + 2 + kMaxGpuBlendShapes] = {3, 3, 4, 2, 2, 4, 4, 4, 3, 3, 3, 3};
        const GLuint attributes = g.skinned ? 6 + 2 + kMaxGpuBlendShapes : 6;
        size_t offset = 0;
        for (GLuint a = 0; a < attributes; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[a]);
        }
        glBindVertexArray(0);
        return g;
    }

    // Screen textures (the 2D overlay) are drawn at their own scale and get no mipmaps: the
    // font atlas changes whenever new glyphs appear, and rebuilding a big atlas's mipmap chain
    // each time would stall that frame. A texture later drawn in the scene gets its chain then.
    // A changed texture of the same size is refilled in place.
    GLuint texture(const std::shared_ptr<Texture2D>& tex, bool forScene = true) {
        const std::shared_ptr<Texture2D>& t = tex ? tex : Texture2D::white();
        TexGpu& g = textures[t.get()];
        const bool point = t->filterMode == FilterMode::Point;
        const bool wantMips = !point && (forScene || g.mipmapped);
        const bool current = g.owner.lock() == t && g.version == t->version() && g.id;
        if (current && g.mipmapped == wantMips) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (forScene) ++uploads;
        if (!current) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // An Alpha8 texture is one red channel read as white with that alpha.
            const bool alpha = t->format() == TextureFormat::Alpha8;
            const GLenum format = alpha ? GL_RED : GL_RGBA;
            // Row 0 is the bottom row on both sides, so the pixels go up as they are.
            if (g.owner.lock() == t && g.width == t->width() && g.height == t->height() && g.alpha == alpha) {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), format, GL_UNSIGNED_BYTE, t->pixels().data());
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0, format, GL_UNSIGNED_BYTE,
                             t->pixels().data());
                const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_GREEN, alpha ? GL_ONE : GL_BLUE,
                                          alpha ? GL_RED : GL_ALPHA};
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
            }
            // The driver holds its own copy now: an asset picture's CPU pixels go (decoded
            // again from the file for a readback or a new context).
            t->releasePixels();
            g.alpha = alpha;
            g.owner = t;
            g.version = t->version();
            g.width = t->width();
            g.height = t->height();
        }
        if (wantMips) glGenerateMipmap(GL_TEXTURE_2D);
        g.mipmapped = wantMips;
        GLint minF = point ? GL_NEAREST
                     : !wantMips ? GL_LINEAR
                     : t->filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                               : GL_LINEAR_MIPMAP_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        GLint wrap = t->wrapMode == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return g.id;
    }

    void bindTexture(int unit, const std::shared_ptr<Texture2D>& t, GLint loc) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, texture(t));
        glUniform1i(loc, unit);
    }

    void ensureShadowMap(int size) {
        if (shadowSize == size && shadowFbo) return;
        if (!shadowFbo) {
            glGenFramebuffers(1, &shadowFbo);
            glGenTextures(1, &shadowTex);
        }
        shadowSize = size;
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        // Sixteen bits of depth resolve the sun's box hundreds of times finer than the shadow bias, in half
        // the memory of 24 (which software rasterisers keep in 32).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        shadowFiltered = -1;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void setShadowFilter(bool filtered) {
        if (shadowFiltered == static_cast<int>(filtered)) return;
        shadowFiltered = filtered ? 1 : 0;
        const GLint f = filtered ? GL_LINEAR : GL_NEAREST;
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }

    // The variant for a material kind, shadow mode and fog switch, built on first use; nullptr
    // when it does not compile (logged once).
    SceneProgram* sceneProgram(int kind, int shadowMode, bool fog, bool skinned = false) {
        const int key = programKey(kind, shadowMode, fog, skinned);
        auto it = scenes.find(key);
        if (it != scenes.end()) return it->second.id ? &it->second : nullptr;
        ++variantsBuilt;
        SceneProgram& p = scenes[key];
        std::string defines = "#define KIND " + std::to_string(kind) + "\n#define SHADOW " + std::to_string(shadowMode) +
                              "\n#define FOG " + (fog ? "1" : "0") + "\n" + skinDefines(skinned);
        std::string error;
        p.id = link(gl::kSceneVertex, gl::kSceneFragment, &error, defines, gl::kSeaWaves);
        if (!p.id) {
            compileError = error;
            Log::error("Scene shader variant " + std::to_string(key) + " failed: " + error);
            return nullptr;
        }
        auto L = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.u = {L("uModel"),      L("uView"),       L("uProj"),       L("uNormalMat"),     L("uLightVP"),   L("uMainTex"),
               L("uMainTexST"),  L("uColor"),      L("uSplatR"),     L("uSplatG"),        L("uSplatB"),    L("uColorMap"),
               L("uSplatST"),    L("uColor1"),     L("uColor2"),     L("uColor3"),        L("uLightDir"),  L("uLightColor"),
               L("uAmbient"),    L("uShadowMap"),  L("uShadowStrength"), L("uShadowTexel"), L("uFogColor"), L("uFogStart"),
               L("uFogEnd"),     L("uAlphaBlend"), L("uBones"),  L("uShapeWeights"), L("uTime"),
               L("uWave"),       L("uEye"),        L("uShore"),      L("uSandColor"),     L("uVertexColor"), L("uFogFloor")};
        return &p;
    }

    static int programKey(int kind, int shadowMode, bool fog, bool skinned) {
        return (skinned ? 1000 : 0) + kind * 100 + shadowMode * 10 + (fog ? 1 : 0);
    }

    static std::string skinDefines(bool skinned) {
        return std::string("#define SKIN ") + (skinned ? "1" : "0") + "\n#define MAX_BONES " + std::to_string(kMaxGpuBones) +
               "\n";
    }

    // A pose the GPU can draw: every bone within the uniform array.
    static bool drawsSkinned(const MeshGpu& g, const SkinPose* skin) {
        return skin && g.skinned && !skin->bones.empty() && skin->bones.size() <= static_cast<size_t>(kMaxGpuBones);
    }
    static void setSkinUniforms(const SkinPose& skin, GLint bones, GLint shapes) {
        glUniformMatrix4fv(bones, static_cast<GLsizei>(skin.bones.size()), GL_FALSE, &skin.bones[0][0][0]);
        float w[kMaxGpuBlendShapes] = {0, 0, 0, 0};
        for (size_t i = 0; i < skin.shapeWeights.size() && i < kMaxGpuBlendShapes; ++i) w[i] = skin.shapeWeights[i];
        glUniform4f(shapes, w[0], w[1], w[2], w[3]);
    }

    // Sprite vertices go up once per batch and are drawn in ranges: refilling a buffer that
    // queued draws still read makes software rasterisers finish the whole frame first.
    void uploadSprites(const std::vector<float>& verts) {
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
    }
    static void drawSpriteRange(size_t firstVertex, size_t vertexCount) {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstVertex), static_cast<GLsizei>(vertexCount));
    }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRenderer::~GlRenderer() {
    if (engine_ && Engine::current() == engine_) {
        engine_->removeSystem(this);
        Scenes::removeListener(sceneListener_);
    }
}

std::unique_ptr<GlRenderer> GlRenderer::create(std::string* error) {
#ifdef CC_GLES
    const bool es = true;
    const int need = 30;
#else
    const bool es = false;
    const int need = 33;
#endif
    int have = epoxy_gl_version();
    if (have < need || epoxy_is_desktop_gl() == es) {
        if (error)
            *error = std::string("OpenGL ") + (es ? "ES 3.0" : "3.3") + " is needed; the context offers version " +
                     std::to_string(have / 10) + "." + std::to_string(have % 10);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    Impl& m = *impl;
    m.shadow = link(gl::kShadowVertex, gl::kShadowFragment, error, Impl::skinDefines(false));
    m.shadowSkinned = link(gl::kShadowVertex, gl::kShadowFragment, error, Impl::skinDefines(true));
    m.sprite = link(gl::kSpriteVertex, gl::kSpriteFragment, error);
    // The most demanding scene variant is built now, so a driver that cannot take it says so here.
    if (!m.shadow || !m.shadowSkinned || !m.sprite || !m.sceneProgram(gl::kIsland, 2, true)) {
        if (error && error->empty()) *error = m.compileError;
        return nullptr;
    }
    m.shadowMVP = glGetUniformLocation(m.shadow, "uLightMVP");
    m.shadowSkinnedMVP = glGetUniformLocation(m.shadowSkinned, "uLightMVP");
    m.shadowBones = glGetUniformLocation(m.shadowSkinned, "uBones");
    m.shadowShapes = glGetUniformLocation(m.shadowSkinned, "uShapeWeights");
    auto S = [&](const char* n) { return glGetUniformLocation(m.sprite, n); };
    m.su = {S("uMVP"), S("uView"), S("uTex"), S("uTint"), S("uFog"), S("uAdditive"), S("uFogColor"), S("uFogStart"), S("uFogEnd")};
    glGenVertexArrays(1, &m.spriteVao);
    glGenBuffers(1, &m.spriteVbo);
    glBindVertexArray(m.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.spriteVbo);
    const GLsizei stride = kSpriteFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    std::unique_ptr<GlRenderer> r(new GlRenderer(std::move(impl)));
    if (Engine* e = Engine::current()) {
        r->engine_ = e;
        e->addSystem(r.get());
        GlRenderer* self = r.get();
        r->sceneListener_ = Scenes::addSceneLoadedListener([self](const SceneInfo&) { self->scenePending_ = true; });
    }
    return r;
}

void GlRenderer::setFramebufferSize(int width, int height) {
    impl_->fbW = std::max(1, width);
    impl_->fbH = std::max(1, height);
}

std::string GlRenderer::glVersion() const {
    const auto* v = glGetString(GL_VERSION);
    const auto* r = glGetString(GL_RENDERER);
    return std::string(v ? reinterpret_cast<const char*>(v) : "?") + " (" + (r ? reinterpret_cast<const char*>(r) : "?") + ")";
}

void GlRenderer::onRender() {
    Impl& m = *impl_;
    stats_ = {};
    const int built = m.variantsBuilt, uploads = m.uploads;
    m.collect();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m.fbW, m.fbH);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    auto cameras = Camera::allCameras();
    if (cameras.empty()) {
        // Nothing looks at the scene: a black screen, as on a phone.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (size_t i = 0; i < cameras.size(); ++i) renderCamera(*cameras[i], static_cast<int>(i));
    stats_.variantsBuilt = m.variantsBuilt - built;
    stats_.uploads = m.uploads - uploads;
}

void GlRenderer::renderCamera(Camera& cam, int index, int prepareShadowMode) {
    Impl& m = *impl_;
    const bool prepare = prepareShadowMode >= 0;
    ++stats_.cameras;
    if (prepare) {
        // Every draw is issued (so the driver builds what it needs) and none reaches a pixel.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
    }
    const QualityLevel& q = QualitySettings::current();
    Light* light = Light::mainDirectional();
    int shadowMode = shadowModeOf(light);
    if (prepare) shadowMode = light ? prepareShadowMode : 0;
    const float shadowDistance = shadowMode ? std::min(q.shadowDistance, cam.farClipPlane) : 0.0f;
    RenderList list = buildRenderList(cam, shadowDistance, !prepare);

    const Matrix4 view = cam.worldToCameraMatrix();
    const Matrix4 proj = cam.projectionMatrix();
    const Vector3 eye = cam.transform().position();
    const float time = Time::time();  // waves and foam move with the game (and stop with a pause)
    const Vector3 camFwd = cam.transform().forward();

    // Shadow map: an orthographic box along the light around the near part of the view.
    Matrix4 lightVP(1.0f);
    if (shadowMode) {
        // Preparing keeps a map the scene has not used yet tiny: it may never cast a shadow.
        const int wanted = light->shadowResolution > 0 ? light->shadowResolution : q.shadowResolution;
        const int size = prepare ? (m.shadowSize ? m.shadowSize : 16) : std::clamp(wanted, 256, 4096);
        m.ensureShadowMap(size);
        // Hard shadows read one texel; soft ones two filtered taps (the driver's 2x2 compare each).
        m.setShadowFilter(shadowMode == 2);
        if (!prepare) stats_.shadowMapSize = size;
        const float radius = shadowDistance * 0.5f;
        const Vector3 centre = eye + camFwd * radius;
        Vector3 dir = Vec::normalized(light->transform().forward());
        Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        Matrix4 lv = glm::lookAt(centre - dir * (radius * 3.0f), centre, up);
        // Snap the box to whole texels so shadow edges do not crawl as the camera moves.
        const float texel = radius * 2.0f / static_cast<float>(size);
        Vector4 origin = lv * Vector4(0, 0, 0, 1);
        lv = glm::translate(Matrix4(1.0f), Vector3(std::round(origin.x / texel) * texel - origin.x,
                                                   std::round(origin.y / texel) * texel - origin.y, 0.0f)) * lv;
        lightVP = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f) * lv;
        glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
        glViewport(0, 0, size, size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glCullFace(GL_BACK);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        // What lies outside the light's box would be clipped away: not sent at all.
        const Frustum lightBox = Frustum::fromMatrix(lightVP);
        for (const DrawItem& it : list.shadowCasters) {
            if (!prepare && !lightBox.intersectsSphere(it.centre, it.radius)) continue;
            MeshGpu& g = m.upload(it.mesh);
            const auto& r = g.ranges[static_cast<size_t>(it.subMesh)];
            Matrix4 mvp = lightVP * it.model;
            const bool skinned = Impl::drawsSkinned(g, it.skin);
            // A solid sends only its faces towards the sun (half its triangles); an open sheet
            // casts from both sides. The sun's view keeps the world's handedness, which the
            // camera's flips, so its front faces wind the other way round.
            if (g.closed[static_cast<size_t>(it.subMesh)]) {
                glEnable(GL_CULL_FACE);
                glFrontFace(glm::determinant(glm::mat3(it.model)) < 0 ? GL_CW : GL_CCW);
            } else {
                glDisable(GL_CULL_FACE);
            }
            glUseProgram(skinned ? m.shadowSkinned : m.shadow);
            glUniformMatrix4fv(skinned ? m.shadowSkinnedMVP : m.shadowMVP, 1, GL_FALSE, &mvp[0][0]);
            if (skinned) Impl::setSkinUniforms(*it.skin, m.shadowBones, m.shadowShapes);
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.second), GL_UNSIGNED_INT, reinterpret_cast<void*>(r.first * 4));
            ++stats_.drawCalls;
            ++stats_.shadowCasters;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Viewport and clear (none while preparing: the frame on screen stays as it is).
    const int vx = static_cast<int>(std::lround(cam.rect.x * static_cast<float>(m.fbW)));
    const int vy = static_cast<int>(std::lround(cam.rect.y * static_cast<float>(m.fbH)));
    const int vw = std::max(1, static_cast<int>(std::lround(cam.rect.width * static_cast<float>(m.fbW))));
    const int vh = std::max(1, static_cast<int>(std::lround(cam.rect.height * static_cast<float>(m.fbH))));
    glViewport(vx, vy, vw, vh);
    const RenderSettingsState& rs = RenderSettings::state();
    if (!prepare) clearView(cam, index, vx, vy, vw, vh);

    // Scene pass: each variant takes the pass's shared uniforms when first used in it.
    ++m.pass;
    m.current = nullptr;
    const Vector3 ldir = light ? Vec::normalized(light->transform().forward()) : Vector3(0, -1, 0);
    const Color lc = light ? light->color : Color::black();
    const float li = light ? light->intensity : 0.0f;
    auto use = [&](SceneProgram& p) {
        if (m.current != &p) {
            glUseProgram(p.id);
            m.current = &p;
        }
        if (p.pass == m.pass) return;
        p.pass = m.pass;
        glUniformMatrix4fv(p.u.view, 1, GL_FALSE, &view[0][0]);
        glUniformMatrix4fv(p.u.proj, 1, GL_FALSE, &proj[0][0]);
        glUniformMatrix4fv(p.u.lightVP, 1, GL_FALSE, &lightVP[0][0]);
        glUniform3f(p.u.lightDir, ldir.x, ldir.y, ldir.z);
        glUniform3f(p.u.lightColor, lc.r * li, lc.g * li, lc.b * li);
        glUniform3f(p.u.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
        glUniform3f(p.u.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
        glUniform1f(p.u.fogStart, rs.fogStartDistance);
        glUniform1f(p.u.fogEnd, std::max(rs.fogEndDistance, rs.fogStartDistance + 1e-3f));
        glUniform1f(p.u.shadowStrength, light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
        glUniform1f(p.u.shadowTexel, m.shadowSize > 0 ? 1.0f / static_cast<float>(m.shadowSize) : 0.0f);
        glUniform1i(p.u.shadowMap, 5);
        glUniform1f(p.u.time, time);
        glUniform3f(p.u.eye, eye.x, eye.y, eye.z);
    };
    glActiveTexture(GL_TEXTURE5);
    glBindTexture(GL_TEXTURE_2D, shadowMode ? m.shadowTex : 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    auto drawItem = [&](const DrawItem& it) {
        const Material& mat = *it.material;
        const Shader& sh = mat.effectiveShader();
        int kind = gl::kLit;
        switch (sh.program()) {
            case ShaderProgram::Lit: kind = gl::kLit; break;
            case ShaderProgram::Unlit: kind = gl::kUnlit; break;
            case ShaderProgram::VertexColor: kind = gl::kVertexColor; break;
            case ShaderProgram::IslandGround: kind = gl::kIsland; break;
            case ShaderProgram::Track: kind = gl::kTrack; break;
            case ShaderProgram::Skybox: kind = gl::kSky; break;
            case ShaderProgram::Particle: kind = gl::kUnlit; break;
            case ShaderProgram::Water: kind = gl::kWater; break;
        }
        // Vertex colour is the lit program with the mesh's colours, the sky the unlit one without
        // fog; unlit surfaces take no light, so they need no shadow map either.
        const bool unlit = kind == gl::kUnlit || kind == gl::kSky;
        const int programKind = kind == gl::kVertexColor ? gl::kLit : kind == gl::kSky ? gl::kUnlit : kind;
        const bool receives = !unlit && (it.renderer ? it.renderer->receiveShadows : true);
        MeshGpu& g = m.upload(it.mesh);
        const bool skinned = Impl::drawsSkinned(g, it.skin);
        SceneProgram* prog = m.sceneProgram(programKind, receives ? shadowMode : 0, rs.fog, skinned);
        if (!prog) return;
        use(*prog);
        const auto& u = prog->u;
        if (skinned) Impl::setSkinUniforms(*it.skin, u.bones, u.shapeWeights);
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &it.model[0][0]);
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
        glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, &nm[0][0]);
        Color c = mat.getColor("_Color");
        // Ground and track tint by twice "_Color", so mid grey (what scenes set) means unchanged.
        if ((kind == gl::kIsland || kind == gl::kTrack) && !mat.hasProperty("_Color")) c = Color(0.5f, 0.5f, 0.5f, 1);
        setColor(u.color, c);
        Vector2 s = mat.getTextureScale("_MainTex"), o = mat.getTextureOffset("_MainTex");
        glUniform4f(u.mainST, s.x, s.y, o.x, o.y);
        // A vertex-coloured material shows its mesh's colours, never a texture.
        m.bindTexture(0, kind == gl::kVertexColor ? nullptr : mat.getTexture("_MainTex"), u.mainTex);
        if (programKind == gl::kLit) glUniform1f(u.vertexColor, kind == gl::kVertexColor ? 1.0f : 0.0f);
        if (programKind == gl::kUnlit) glUniform1f(u.fogFloor, kind == gl::kSky ? 1.0f : 0.0f);
        if (kind == gl::kIsland) {
            m.bindTexture(1, mat.getTexture("_Splat_R"), u.splatR);
            m.bindTexture(2, mat.getTexture("_Splat_G"), u.splatG);
            m.bindTexture(3, mat.getTexture("_Splat_B"), u.splatB);
            m.bindTexture(4, mat.getTexture("_ColorMap"), u.colorMap);
            Vector2 ss = mat.getTextureScale("_Splat_R"), so = mat.getTextureOffset("_Splat_R");
            glUniform4f(u.splatST, ss.x, ss.y, so.x, so.y);
            // A ground that meets the sea names its level: it gets a sand band and foam there.
            const bool shore = mat.hasProperty("_ShoreLevel");
            glUniform4f(u.shore, mat.getFloat("_ShoreLevel"), floatOr(mat, "_SandHeight", 0.8f), floatOr(mat, "_FoamWidth", 0.08f),
                        shore ? 1.0f : 0.0f);
            setColor(u.sandColor, mat.hasProperty("_SandColor") ? mat.getColor("_SandColor") : Color(0.93f, 0.85f, 0.64f, 1));
        }
        if (kind == gl::kWater)
            glUniform3f(u.wave, floatOr(mat, "_WaveHeight", 0.25f), std::max(floatOr(mat, "_WaveLength", 9.0f), 0.5f),
                        floatOr(mat, "_WaveSpeed", 1.0f));
        if (kind == gl::kTrack) {
            setColor(u.color1, mat.getColor("_color1"));
            setColor(u.color2, mat.getColor("_color2"));
            setColor(u.color3, mat.getColor("_color3"));
        }
        const bool blended = sh.isTransparent();
        glUniform1f(u.alphaBlend, blended ? 1.0f : 0.0f);
        if (blended) {
            glEnable(GL_BLEND);
            if (sh.blend() == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(kind == gl::kSky ? GL_FALSE : GL_TRUE);
        }
        // A mirrored transform turns the winding round.
        glFrontFace(glm::determinant(glm::mat3(it.model)) < 0 ? GL_CCW : GL_CW);
        const auto& r = g.ranges[static_cast<size_t>(it.subMesh)];
        glBindVertexArray(g.vao);
        // The sky comes after the opaque objects at the far plane's depth, so the depth test
        // leaves it only the pixels nothing else covers.
        if (kind == gl::kSky) glDepthRange(1.0, 1.0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.second), GL_UNSIGNED_INT, reinterpret_cast<void*>(r.first * 4));
        if (kind == gl::kSky) glDepthRange(0.0, 1.0);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(r.second / 3);
    };
    for (const DrawItem& it : list.opaque) drawItem(it);
    for (const DrawItem& it : list.transparent) drawItem(it);
    glFrontFace(GL_CW);

    // Particles: camera-facing quads, built on the CPU.
    if (!list.particles.empty()) {
        glUseProgram(m.sprite);
        Matrix4 vp = proj * view;
        glUniformMatrix4fv(m.su.mvp, 1, GL_FALSE, &vp[0][0]);
        glUniformMatrix4fv(m.su.view, 1, GL_FALSE, &view[0][0]);
        glUniform1i(m.su.fog, rs.fog ? 1 : 0);
        glUniform3f(m.su.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
        glUniform1f(m.su.fogStart, rs.fogStartDistance);
        glUniform1f(m.su.fogEnd, std::max(rs.fogEndDistance, rs.fogStartDistance + 1e-3f));
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        const Vector3 right = cam.transform().right(), up = cam.transform().up();
        std::vector<float> verts;
        std::vector<std::pair<size_t, size_t>> ranges;  // per system: first vertex, count
        for (ParticleSystem* ps : list.particles) {
            std::vector<Particle> parts = ps->worldParticles();
            std::sort(parts.begin(), parts.end(), [&](const Particle& a, const Particle& b) {
                return glm::dot(a.position - eye, camFwd) > glm::dot(b.position - eye, camFwd);
            });
            const size_t first = verts.size() / kSpriteFloats;
            for (const Particle& p : parts) {
                float life = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
                Color c = p.color;
                c.a *= 1.0f - life;  // fades out over its life
                Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
                Vector3 corner[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
                Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int k : {0, 1, 2, 0, 2, 3})
                    verts.insert(verts.end(), {corner[k].x, corner[k].y, corner[k].z, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
            }
            ranges.emplace_back(first, verts.size() / kSpriteFloats - first);
            stats_.particles += static_cast<int>(parts.size());
        }
        m.uploadSprites(verts);
        for (size_t i = 0; i < list.particles.size(); ++i) {
            const Material* mat = list.particles[i]->material.get();
            const bool additive = mat && mat->shader() && mat->shader()->blend() == BlendMode::Additive;
            if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glUniform1i(m.su.additive, additive ? 1 : 0);
            // "_TintColor" is applied doubled, so its usual mid grey leaves the colours as they are.
            Color tint = mat && mat->hasProperty("_TintColor") ? mat->getColor("_TintColor") : Color(0.5f, 0.5f, 0.5f, 0.5f);
            glUniform4f(m.su.tint, tint.r * 2, tint.g * 2, tint.b * 2, tint.a * 2);
            std::shared_ptr<Texture2D> tex = mat ? mat->mainTexture() : nullptr;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m.texture(tex ? tex : m.particleSpot));
            glUniform1i(m.su.tex, 0);
            Impl::drawSpriteRange(ranges[i].first, ranges[i].second);
            ++stats_.drawCalls;
        }
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    if (prepare) glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::onFrameEnd() {
    if (scenePending_) {
        scenePending_ = false;
        prepareScene();
    }
    if (overlayEnabled_) drawOverlay(DrawList2D::current());
}

int GlRenderer::shadowModeOf(const Light* light) {
    const ShadowQuality allowed = QualitySettings::current().shadows;
    if (!light || light->shadows == LightShadows::None || allowed == ShadowQuality::Disable) return 0;
    return light->shadows == LightShadows::Soft && allowed == ShadowQuality::All ? 2 : 1;
}

void GlRenderer::prepareScene() {
    // Every prepared shadow mode costs the driver about 1.5 MB per material kind, so a scene is
    // prepared in the mode its sun has when it loads (the device-class settings choose it as they
    // are wired). A sun without shadows, unless that is its chosen look, may still get them when
    // the scene's components start, so such a scene is also prepared with the best shadows the
    // quality level allows. (A start that turns shadows off, or to hard ones under a level that
    // allows soft, builds them when first drawn.)
    const ShadowQuality allowed = QualitySettings::current().shadows;
    Light* sun = Light::mainDirectional();
    std::vector<int> modes{shadowModeOf(sun)};
    if (modes[0] == 0 && sun && !sun->shadowsChosen && allowed != ShadowQuality::Disable)
        modes.push_back(allowed == ShadowQuality::All ? 2 : 1);
    const RenderStats shown = stats_;
    auto cameras = Camera::allCameras();
    for (size_t i = 0; i < cameras.size(); ++i)
        for (int mode : modes) renderCamera(*cameras[i], static_cast<int>(i), mode);
    // The overlay with a repeating and a clamped texture (user-interface pictures and the font atlas).
    DrawList2D overlay;
    overlay.addRect(Rect(0, 0, 1, 1), Color::white(), Texture2D::white());
    overlay.addRect(Rect(0, 0, 1, 1), Color::white(), impl_->particleSpot);
    preparing_ = true;
    drawOverlay(overlay);
    preparing_ = false;
    stats_ = shown;
}

void GlRenderer::drawOverlay(const DrawList2D& list) {
    Impl& m = *impl_;
    const auto& quads = list.quads();
    stats_.quads2D = static_cast<int>(quads.size());
    if (quads.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m.fbW, m.fbH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m.sprite);
    // UI pixels are screen pixels; a drawable of another size (high DPI) is scaled to fit.
    const float sw = static_cast<float>(std::max(1, Screen::width())), sh = static_cast<float>(std::max(1, Screen::height()));
    Matrix4 ortho = glm::ortho(0.0f, sw, sh, 0.0f, -1.0f, 1.0f);
    Matrix4 ident(1.0f);
    glUniformMatrix4fv(m.su.mvp, 1, GL_FALSE, &ortho[0][0]);
    glUniformMatrix4fv(m.su.view, 1, GL_FALSE, &ident[0][0]);
    glUniform4f(m.su.tint, 1, 1, 1, 1);
    glUniform1i(m.su.fog, 0);
    glUniform1i(m.su.additive, 0);
    glUniform1i(m.su.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_SCISSOR_TEST);
    const float kx = static_cast<float>(m.fbW) / sw, ky = static_cast<float>(m.fbH) / sh;
    // Runs of quads with the same texture and clip share one draw.
    struct Run {
        size_t firstQuad, quadCount;
    };
    std::vector<Run> runs;
    std::vector<float> verts;
    verts.reserve(quads.size() * 6 * kSpriteFloats);
    for (size_t i = 0; i < quads.size(); ++i) {
        const DrawQuad& q = quads[i];
        if (runs.empty() || quads[runs.back().firstQuad].texture != q.texture || quads[runs.back().firstQuad].clip != q.clip)
            runs.push_back({i, 0});
        ++runs.back().quadCount;
        for (int k : {0, 1, 2, 0, 2, 3})
            verts.insert(verts.end(), {q.corners[k].x, q.corners[k].y, 0.0f, q.uv[k].x, q.uv[k].y, q.color.r, q.color.g,
                                       q.color.b, q.color.a});
    }
    // Textures first, so no upload falls between the draws.
    for (const Run& r : runs) m.texture(quads[r.firstQuad].texture, false);
    m.uploadSprites(verts);
    for (const Run& r : runs) {
        const DrawQuad& first = quads[r.firstQuad];
        const Rect& c = first.clip;
        float cx0 = std::max(0.0f, c.x), cy0 = std::max(0.0f, c.y);
        float cx1 = std::min(sw, c.x + c.width), cy1 = std::min(sh, c.y + c.height);
        if (cx1 <= cx0 || cy1 <= cy0) continue;
        if (preparing_)
            glScissor(0, 0, 0, 0);
        else
            glScissor(static_cast<GLint>(std::floor(cx0 * kx)), static_cast<GLint>(std::floor((sh - cy1) * ky)),
                      static_cast<GLsizei>(std::ceil((cx1 - cx0) * kx)), static_cast<GLsizei>(std::ceil((cy1 - cy0) * ky)));
        glBindTexture(GL_TEXTURE_2D, m.texture(first.texture, false));
        Impl::drawSpriteRange(r.firstQuad * 6, r.quadCount * 6);
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

std::vector<uint8_t> GlRenderer::readPixels(int& width, int& height) const {
    width = impl_->fbW;
    height = impl_->fbH;
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL reads the bottom row first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> out(px.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(px.data() + static_cast<size_t>(height - 1 - y) * row, row, out.data() + static_cast<size_t>(y) * row);
    return out;
}

}  // namespace cc
