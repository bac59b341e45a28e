/*
 * Holds the GLSL text of the scene, shadow and sprite programs as string pieces that are joined
 * before compiling. The version line comes first, then the values of KIND, SHADOW, FOG, SKIN and
 * MAX_BONES, which these pieces test or use but never define. The shared helpers must stand ahead
 * of the bodies that call them: skinnedPosition() from the skinning text, seaWaves() and the uTime
 * uniform from the wave text. Both stages of a scene program need the same switches, or the vertex
 * outputs and fragment inputs no longer match.
 */
#include "platform/render/GlShaders.h"

namespace cc::gl {

// GLSL accepts a version line only at the start of a source, so this text has to come before any
// define or shader body.
const char* glslPrefix() {
#ifdef CC_GLES
    // GLES gives fragment shaders no default precision for floats, and neither stage one for
    // shadow samplers, so the sources would not compile without these. Using highp in both stages
    // also keeps uniforms that both declare, such as uLightDir, at matching precision.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
    // Version 330 is enough for the explicit attribute locations, and desktop GLSL needs no
    // precision statements.
    return "#version 330 core\n";
#endif
}

// Blend shapes are added first, in the mesh's rest pose, so the bones then carry the reshaped
// vertex along. The weights are used as given: 0.75 and 0.25 blend two bones three to one, but a
// sum of 0.5 would pull the vertex halfway to the origin, because w is dropped without a divide.
// Indices arrive as floats and must stay below MAX_BONES.
const char* const kSkinVertex = R"(
#ifdef SKIN
#if SKIN
// Bones and blend shapes: the same sum the CPU bake computes.
layout(location = 6) in vec4 aBoneIndex;
layout(location = 7) in vec4 aBoneWeight;
layout(location = 8) in vec3 aShape0;
layout(location = 9) in vec3 aShape1;
layout(location = 10) in vec3 aShape2;
layout(location = 11) in vec3 aShape3;
uniform mat4 uBones[MAX_BONES];
uniform vec4 uShapeWeights;
mat4 skinMatrix() {
    return uBones[int(aBoneIndex.x)] * aBoneWeight.x + uBones[int(aBoneIndex.y)] * aBoneWeight.y +
           uBones[int(aBoneIndex.z)] * aBoneWeight.z + uBones[int(aBoneIndex.w)] * aBoneWeight.w;
}
vec3 skinnedPosition(vec3 p) {
    p += aShape0 * uShapeWeights.x + aShape1 * uShapeWeights.y + aShape2 * uShapeWeights.z + aShape3 * uShapeWeights.w;
    return (skinMatrix() * vec4(p, 1.0)).xyz;
}
#endif
#endif
)";

// The slope is the exact derivative of the height, so light and wave shape agree. The first two
// waves are 1 and 1.37 times uWave.y long, the two ripples 0.35 and 0.42 times. With a length of
// 10 the first ripple is 3.5 long and has 0.35 of the height, which makes it as steep as the first
// swell. Since k multiplies both position and time, all four travel at the same speed. uWave.y is
// a divisor and must not be 0.
const char* const kSeaWaves = R"(
#if KIND == 6 || KIND == 3
uniform float uTime;
#endif
#if KIND == 6
// Height (x) and slope (y: along world x, z: along world z) of a few swells running across the
// sea, uWave = (height, length, speed); `detail` adds short ripples for the sun to glint on.
// The sea's surface stays flat: the waves are in its light, so they need no fine mesh.
uniform vec3 uWave;
vec3 seaWaves(vec2 p, float detail) {
    vec3 sum = vec3(0.0);
    vec2 dirs[4] = vec2[4](vec2(0.8, 0.6), vec2(-0.45, 0.89), vec2(0.28, -0.96), vec2(-0.93, -0.37));
    for (int i = 0; i < 4; ++i) {
        float len = uWave.y * (i < 2 ? 1.0 + 0.37 * float(i) : 0.21 + 0.07 * float(i));
        float amp = i < 2 ? 1.0 : 0.35 * detail;
        float k = 6.2831853 / len;
        float ph = dot(dirs[i], p) * k + uTime * uWave.z * k * 1.6;
        sum += amp * vec3(sin(ph), dirs[i] * (k * cos(ph)));
    }
    return sum * (uWave.x * 0.5);
}
#endif
)";

// Skinning comes before uModel, so bones work in mesh space. uLightDir points the way the light
// travels, hence the minus signs. On the track, weights (0, 1, 0) pick uColor2, near-zero weights
// fall back to uColor1, and a uColor of 0.5 grey leaves the pick unchanged because of the
// doubling. With fog from 50 to 150, a vertex 75 away gets vFog 0.75. The shadow bias runs from
// 1.5 texels facing the sun to 4.5 edge on; without it, lit surfaces would shadow themselves.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec2 aUv2;
layout(location = 5) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMat;
uniform mat4 uLightVP;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uShadowTexel;
#if KIND == 0
// 1 for a vertex-coloured material, 0 for a plain lit one (its mesh's colours are not its look).
uniform float uVertexColor;
#endif
#if KIND == 4
uniform vec4 uColor1;
uniform vec4 uColor2;
uniform vec4 uColor3;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform float uFogStart;
uniform float uFogEnd;
out float vFog;
#endif
#if KIND == 3 || KIND == 4
out vec3 vDirect;
#endif
#if KIND == 3
out float vLap;
#endif
out vec3 vNormal;
out vec2 vUv;
out vec2 vUv2;
out vec4 vColor;
#if SHADOW
out vec3 vShadowPos;
#endif
out float vViewDist;
#if KIND == 6 || KIND == 3
out vec3 vWorld;
#endif
void main() {
    vec3 pos = aPos;
    vec3 normal = aNormal;
#if SKIN
    pos = skinnedPosition(aPos);
    normal = mat3(skinMatrix()) * aNormal;
#endif
    vec4 world = uModel * vec4(pos, 1.0);
#if KIND == 6 || KIND == 3
    vWorld = world.xyz;
#endif
    vec4 view = uView * world;
    vNormal = uNormalMat * normal;
    vUv = aUv;
    vUv2 = aUv2;
    vColor = aColor;
#if KIND == 0
    vColor = mix(vec4(1.0), aColor, uVertexColor);
#endif
    // On the ground, which fills most of the picture, what changes slowly over a surface is
    // worked out at its vertices rather than in every pixel: the sun's light before shadows
    // (plain diffuse on broad, gently bent faces), the road's stripe colour from its vertex
    // weights, the island's lapping foam. Props and cars keep their light per pixel: their
    // meshes bend sharply between few vertices.
#if KIND == 3 || KIND == 4
    vDirect = uLightColor * max(dot(normalize(vNormal), -uLightDir), 0.0);
#endif
#if KIND == 4
    // The track has no texture: its colour is the one its vertex weights pick, whole over the road
    // and over each stripe, so the vertices also work out its ambient light (vColor), its sun
    // before shadows (vDirect) and how far it is into the fog (vFog, clamped per pixel, where a
    // triangle may cross the fog's start or end). A pixel is left with the shadow and two mixes.
    float sum = aColor.r + aColor.g + aColor.b;
    vec4 picked = sum > 0.001 ? (uColor1 * aColor.r + uColor2 * aColor.g + uColor3 * aColor.b) / sum : uColor1;
    vec4 albedo = picked * vec4(uColor.rgb * 2.0, uColor.a);
    vColor = vec4(albedo.rgb * uAmbient, albedo.a);
    vDirect *= albedo.rgb;
    vFog = (uFogEnd - length(view.xyz)) / max(uFogEnd - uFogStart, 0.0001);
#endif
#if KIND == 3
    vLap = 0.05 * sin(uTime * 1.4 + dot(world.xz, vec2(0.23, 0.17)));
#endif
#if SHADOW
    // Where the point falls in the shadow map and its depth there (the sun's box is
    // orthographic: no divide), less a bias that grows as the surface turns from the sun. Both
    // change linearly over a triangle, so the vertices work them out for every pixel.
    vec3 lp = (uLightVP * world).xyz * 0.5 + 0.5;
    float slope = clamp(1.0 - max(dot(normalize(vNormal), -uLightDir), 0.0), 0.0, 1.0);
    vShadowPos = vec3(lp.xy, lp.z - uShadowTexel * (1.5 + 3.0 * slope));
#endif
    vViewDist = length(view.xyz);
    gl_Position = uProj * view;
}
)";

// Works out albedo, then light, then fog. Points outside the shadow map count as lit. Shadows dim
// only the sun's diffuse part: at strength 0.8 a fully shadowed pixel keeps 0.2 of it, and one
// whose two soft taps disagree keeps 0.6. A fog factor of 1 means no fog, so a uFogFloor of 1
// switches it off. With a sand band of height 2, sand is full up to 1 above the sea and gone at 2.
// The band height and foam width must be above 0, as smoothstep is undefined for equal edges.
const char* const kSceneFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec2 vUv2;
in vec4 vColor;
#if SHADOW
in vec3 vShadowPos;
#endif
#if KIND == 3 || KIND == 4
in vec3 vDirect;
#endif
#if KIND == 3
in float vLap;
#endif
#if KIND == 4
in float vFog;
#endif
in float vViewDist;
#if KIND == 6 || KIND == 3
in vec3 vWorld;
#endif
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform vec4 uMainTexST;
uniform vec4 uColor;
uniform sampler2D uSplatR;
uniform sampler2D uSplatG;
uniform sampler2D uSplatB;
uniform sampler2D uColorMap;
uniform vec4 uSplatST;
uniform vec4 uColor1;
uniform vec4 uColor2;
uniform vec4 uColor3;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uAlphaBlend;
uniform vec3 uEye;
// 1 leaves the fog off whatever the distance (the sky, which shares the unlit program).
uniform float uFogFloor;
// Island shore: x sea level, y height of the sand band above it, z foam width, w on (> 0.5).
uniform vec4 uShore;
uniform vec4 uSandColor;

// KIND, SHADOW (0 none, 1 hard, 2 soft) and FOG are compile-time switches: each variant is its
// own program, so software rasterisers never pay for the branches a material does not use.
// Material kinds that differ only in a value share a program (each variant linked costs the
// driver over a megabyte): vertex-coloured materials are lit ones with a white texture and the
// mesh's colours, the sky is unlit with the fog held off.
float shadowFactor() {
#if SHADOW == 0
    return 1.0;
#else
    vec3 p = vShadowPos;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
#if SHADOW == 1
    float lit = texture(uShadowMap, p);
#else
    // Two filtered taps (each a 2x2 comparison) across the texel diagonal give a soft edge;
    // every tap is paid for in every lit pixel of the ground, so there are no more.
    vec2 o = vec2(uShadowTexel * 0.6);
    float lit = (texture(uShadowMap, vec3(p.xy - o, p.z)) + texture(uShadowMap, vec3(p.xy + o, p.z))) * 0.5;
#endif
    return mix(1.0, lit, uShadowStrength);
#endif
}

void main() {
    vec2 uv = vUv * uMainTexST.xy + uMainTexST.zw;
    vec4 albedo;
#if KIND == 3
    vec3 w = texture(uColorMap, vUv).rgb;
    float sum = w.r + w.g + w.b;
    w = sum > 0.001 ? w / sum : vec3(1.0, 0.0, 0.0);
    vec2 tuv = vUv * uSplatST.xy + uSplatST.zw;
    albedo = texture(uSplatR, tuv) * w.r + texture(uSplatG, tuv) * w.g + texture(uSplatB, tuv) * w.b;
    albedo.rgb *= uColor.rgb * 2.0;
    albedo.a = 1.0;
    if (uShore.w > 0.5) {
        // A sand band along the water, and foam where the sea laps at it.
        float above = vWorld.y - uShore.x;
        float sand = 1.0 - smoothstep(uShore.y * 0.5, uShore.y, above);
        albedo.rgb = mix(albedo.rgb, uSandColor.rgb, sand * uSandColor.a);
        float foam = 1.0 - smoothstep(0.0, uShore.z, abs(above - 0.03 - vLap));
        albedo.rgb = mix(albedo.rgb, vec3(1.0), foam * 0.9);
    }
#elif KIND == 6
    // The texture drifts with the current; the light comes through the waves' own slopes.
    albedo = texture(uMainTex, uv + uTime * vec2(0.011, 0.007)) * uColor;
#elif KIND == 4
    albedo = vColor;
#elif KIND == 0
    albedo = texture(uMainTex, uv) * vColor * uColor;
#else
    albedo = texture(uMainTex, uv) * uColor;
#endif
    vec3 rgb = albedo.rgb;
#if KIND == 6
    vec3 w = seaWaves(vWorld.xz, 1.0);
    vec3 n = normalize(vec3(-w.y, 1.0, -w.z));
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 toEye = normalize(uEye - vWorld);
    float glint = pow(max(dot(n, normalize(toEye - uLightDir)), 0.0), 60.0);
    rgb = albedo.rgb * (uAmbient + uLightColor * diffuse * shadowFactor()) + uLightColor * glint * 0.8;
#elif KIND == 4
    rgb = vColor.rgb + vDirect * shadowFactor();
#elif KIND == 3
    rgb = albedo.rgb * (uAmbient + vDirect * shadowFactor());
#elif KIND != 1
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    rgb = albedo.rgb * (uAmbient + uLightColor * diffuse * shadowFactor());
#endif
#if FOG && KIND == 4
    rgb = mix(uFogColor, rgb, clamp(vFog, 0.0, 1.0));
#elif FOG
    float f = clamp((uFogEnd - vViewDist) / max(uFogEnd - uFogStart, 0.0001), uFogFloor, 1.0);
    rgb = mix(uFogColor, rgb, f);
#endif
    fragColor = vec4(rgb, uAlphaBlend > 0.5 ? albedo.a : 1.0);
}
)";

// Runs the same skinnedPosition() as the scene shader, so a shadow follows the animated pose
// instead of the rest pose. uLightMVP must include the model matrix, since nothing else here
// places the mesh.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightMVP;
void main() {
    vec3 pos = aPos;
#if SKIN
    pos = skinnedPosition(aPos);
#endif
    gl_Position = uLightMVP * vec4(pos, 1.0);
}
)";

// The scene shader compares against depth, which rasterising supplies, so the colour carries no
// information. There is no alpha test: a triangle casts a solid shadow whatever its texture holds.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// UVs and colours sit at locations 1 and 2 here, unlike in the scene shader, so the two vertex
// layouts cannot be swapped. No model matrix is applied: the fog distance holds only for positions
// already in world space.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUv;
out vec4 vColor;
out float vViewDist;
uniform mat4 uView;
void main() {
    vUv = aUv;
    vColor = aColor;
    vViewDist = length((uView * vec4(aPos, 1.0)).xyz);
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// Additive sprites fade to black in fog, since they are added to a background that has its own
// fog; mixing in the fog colour would brighten it again. At a factor of 0.25 an additive sprite
// keeps a quarter of its colour, while a blended one becomes a quarter itself and three quarters
// fog. Alpha is left alone in both cases.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vViewDist;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform int uFog;
uniform int uAdditive;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
void main() {
    vec4 c = texture(uTex, vUv) * vColor * uTint;
    if (uFog != 0) {
        float f = clamp((uFogEnd - vViewDist) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
        c.rgb = uAdditive != 0 ? c.rgb * f : mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

}  // namespace cc::gl
