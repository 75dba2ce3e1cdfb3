#pragma once

// GLSL of the UI pass.
namespace UiShaders {
extern const char* const Vertex;
extern const char* const Fragment;
}  // namespace UiShaders
