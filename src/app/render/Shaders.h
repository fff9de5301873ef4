#pragma once
// Building GLSL programs. Needs a current GL context.

#include "app/render/Gl.h"

namespace lotmerge::app::gfx {

// Compiles and links a vertex and a fragment shader; throws std::runtime_error with the
// driver's log when either does not build.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace lotmerge::app::gfx
