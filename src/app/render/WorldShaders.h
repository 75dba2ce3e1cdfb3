#pragma once

#include <string>

// GLSL of the world pass: the surface shaders, built once per surface style, and the particles'.
namespace WorldShaders {
// The surface shaders are bodies without a version line: ForStyle makes one style's source.
std::string ForStyle(const char* body, int style);
extern const char* const SurfaceVertex;
extern const char* const SurfaceFragment;
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;
}  // namespace WorldShaders
