/*
 * Compiles each stage on its own, links the pair, and on a failure at either step frees the GL
 * objects made so far before throwing with the driver's log.
 */
#include "app/render/Shaders.h"

#include <stdexcept>

#include <fmt/format.h>

namespace lotmerge::app::gfx {

namespace {

GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Zero-filled, so the text is terminated even if the driver writes nothing; a longer log
        // is cut to 1023 characters.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("shader does not compile: {}", log));
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // Compile deletes its own shader before it throws, which leaves just the vertex shader to
        // free.
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, both shaders are merely marked here and go away with the program, so the
    // failure path below deletes the program alone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(fmt::format("shader program does not link: {}", log));
    }
    return program;
}

}  // namespace lotmerge::app::gfx
