#pragma once

#include <string>

// GLSL of the UI pass: one program per kind of quad (a glyph or one of the shapes), as software GL
// runs every branch of a shader for every pixel.
namespace UiShaders {
// The bodies have no version line: ForKind makes one kind's source.
std::string ForKind(const char* body, int kind);
extern const char* const Vertex;
extern const char* const Fragment;
}  // namespace UiShaders
