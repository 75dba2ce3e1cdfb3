#pragma once

// GLSL of the world pass: one program for every surface style, one for particles.
namespace WorldShaders {
extern const char* const SurfaceVertex;
extern const char* const SurfaceFragment;
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;
}  // namespace WorldShaders
