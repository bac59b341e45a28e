#pragma once
// GLSL sources shared by the desktop (3.3 core) and GLES 3.0 builds: only the version line
// and precision statements differ, and glslPrefix() supplies them.
namespace cc::gl {

const char* glslPrefix();
// Skinning (bones, blend shapes) shared by the vertex shaders; empty unless SKIN is 1. The
// renderer puts it before every vertex shader's body.
extern const char* const kSkinVertex;
// Sea waves shared by the scene's vertex and fragment shaders.
extern const char* const kSeaWaves;
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// Material kinds of the scene shader. The lit, unlit, island, track and water kinds are its KIND
// switch (one compiled program each); vertex colour draws with the lit program and the sky with
// the unlit one.
enum SceneKind { kLit = 0, kUnlit = 1, kVertexColor = 2, kIsland = 3, kTrack = 4, kSky = 5, kWater = 6 };

}  // namespace cc::gl
