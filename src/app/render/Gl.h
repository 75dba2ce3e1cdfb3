#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports them all, so they are called directly.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>
