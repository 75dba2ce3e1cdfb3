#pragma once
// The GL the renderer draws with, and everything that differs between its two targets: OpenGL 3.3
// core on the desktop (Mesa's libGL exports every entry point, so they are called directly) and
// WebGL 2, that is GL ES 3.0, in the browser. Shaders are written once, without a version line:
// GlProgram puts ShaderHeader before each.
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>
#endif

namespace GlTarget {
#ifdef __EMSCRIPTEN__
inline constexpr int Profile = SDL_GL_CONTEXT_PROFILE_ES;
inline constexpr int Major = 3;
inline constexpr int Minor = 0;
// The canvas is drawn at the device's pixel ratio.
inline constexpr Uint32 WindowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
inline constexpr const char* ShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr int Profile = SDL_GL_CONTEXT_PROFILE_CORE;
inline constexpr int Major = 3;
inline constexpr int Minor = 3;
inline constexpr Uint32 WindowFlags = 0;
inline constexpr const char* ShaderHeader = "#version 330 core\n";
#endif
}  // namespace GlTarget
