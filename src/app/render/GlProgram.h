#pragma once
#include <string>

#include "app/render/Gl.h"
#include "app/render/Mat4.h"

// A linked vertex + fragment shader pair. A shader that fails to compile is a bug in the app, so
// the log goes to stderr and the program stays 0 (drawing with it then does nothing).
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Ok() const { return _program != 0; }
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    void Set(GLint at, const Mat4& m) const { glUniformMatrix4fv(at, 1, GL_FALSE, m.m); }

private:
    static GLuint Compile(GLenum kind, const char* source);

    GLuint _program = 0;
};
