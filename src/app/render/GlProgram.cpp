/*
 * Compiles two shader sources and links them into a program, logging any failure and leaving the
 * program at 0.
 */
#include "app/render/GlProgram.h"

#include <cstdio>

GLuint GlProgram::Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // The header comes first because GLSL wants the version line ahead of all other code.
    const char* parts[2] = {GlTarget::ShaderHeader, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "belly-rumble: shader does not compile: %s\n", log);
        glDeleteShader(shader);
        // 0 is never a valid shader name, so the constructor can test for it and skip linking.
        return 0;
    }
    return shader;
}

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vs && fs) {
        _program = glCreateProgram();
        glAttachShader(_program, vs);
        glAttachShader(_program, fs);
        glLinkProgram(_program);
        GLint ok = 0;
        glGetProgramiv(_program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(_program, sizeof log, nullptr, log);
            std::fprintf(stderr, "belly-rumble: shaders do not link: %s\n", log);
            glDeleteProgram(_program);
            _program = 0;
        }
    }
    // Once attached, a shader lives on until its program is deleted, so this is right after a
    // successful link and also frees the survivor when only one compiled.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}
