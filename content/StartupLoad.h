#pragma once
// The load the first scene measures the device under: an object "Exploding Object" that the
// hazards' mesh exploder breaks into its triangles on its first frame (unless the device is
// already known to be slow), leaving one flying, fading mesh "Exploding Object (Mesh
// Explosion)" that the optimizer removes when its measurement ends. The object wakes after the
// scene's first frame, so the app's first picture is not held back by the fragments' shader.
namespace cc::content {

inline constexpr const char* kStartupLoadSourceName = "Exploding Object";

// Creates the load object with a mesh of about `triangles` triangles in front of the camera.
void createStartupLoad(int triangles);

}  // namespace cc::content
