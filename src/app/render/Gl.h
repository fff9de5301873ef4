#pragma once
// OpenGL 3.3 core without a loader: the entry points come straight from the system's GL
// library. Only what OpenGL ES 3.0 also has is used, so a phone port can keep the renderer.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
