/*
 * Draws a frame's particles with one instanced call. The constructor sets up a vertex array that
 * joins a fixed four-corner strip to a per-instance buffer laid out as ParticleQuad. Render
 * refills that buffer, passes the camera to the shaders and draws; the vertex shader spreads the
 * corners along the camera's axes and the fragment shader cuts out the round spot.
 */
#include "app/render/ParticleRenderer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/CameraMatrices.h"
#include "app/render/Renderer.h"
#include "app/render/Shaders.h"

namespace lotmerge::app::gfx {

namespace {

// These have to match the layout locations in the vertex shader; kTint feeds aColour.
constexpr GLuint kCorner = 0, kCentre = 1, kSize = 2, kTint = 3;

// Corners of -0.5..0.5 make aSize the full width, and doubling them lets vCorner run -1..1 for the
// fragment shader. There r is the squared distance from the centre: halfway to the rim it is 0.25,
// so alpha is scaled by 1 - 0.0625 = 0.9375.
const char* const kParticleVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
    vec3 world = aCentre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aSize;
    gl_Position = uViewProjection * vec4(world, 1.0);
    vCorner = aCorner * 2.0;
    vColour = aColour;
}
)";

// A round spot that softens towards its rim.
const char* const kParticleFragmentShader = R"(#version 330 core
in vec2 vCorner;
in vec4 vColour;
out vec4 fragColour;
void main() {
    float r = dot(vCorner, vCorner);
    if (r > 1.0) discard;
    fragColour = vec4(vColour.rgb, vColour.a * (1.0 - r * r));
}
)";

const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

ParticleRenderer::ParticleRenderer() {
    // Linking comes first because it may throw, and the destructor does not run for a half-built
    // object; at this point no buffer or vertex array exists yet.
    _program = LinkProgram(kParticleVertexShader, kParticleFragmentShader);
    _viewProjection = glGetUniformLocation(_program, "uViewProjection");
    _cameraRight = glGetUniformLocation(_program, "uCameraRight");
    _cameraUp = glGetUniformLocation(_program, "uCameraUp");
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_corners);
    glBindBuffer(GL_ARRAY_BUFFER, _corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kCorner);
    glVertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), ByteOffset(0));
    glGenBuffers(1, &_instances);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this binding has
    // to sit between the corner attribute and the instance attributes.
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    // The list's memory is uploaded as it stands, so a change to ParticleQuad's fields has to be
    // matched in the component counts below.
    constexpr GLsizei stride = sizeof(ParticleQuad);
    glEnableVertexAttribArray(kCentre);
    glVertexAttribPointer(kCentre, 3, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(ParticleQuad, position)));
    glEnableVertexAttribArray(kSize);
    glVertexAttribPointer(kSize, 1, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(ParticleQuad, size)));
    glEnableVertexAttribArray(kTint);
    glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(ParticleQuad, colour)));
    // These advance once per instance; the corner keeps divisor 0 and advances per vertex.
    for (GLuint a : {kCentre, kSize, kTint})
        glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_corners);
    glDeleteBuffers(1, &_instances);
    glDeleteProgram(_program);
}

void ParticleRenderer::Render(const DrawList& list, const ViewRect& view) {
    // Set before the early return, so that an empty frame reports zero.
    _lastCount = list.particles.size();
    if (list.particles.empty()) return;
    glViewport(view.x, view.y, view.width, view.height);
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    const std::size_t bytes = list.particles.size() * sizeof(ParticleQuad);
    // Doubling spares a reallocation for each small growth: 100 particles on first use reserve
    // 200, and the next allocation comes at 201. The buffer never shrinks.
    if (list.particles.size() > _capacity) {
        _capacity = list.particles.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(ParticleQuad)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.particles.data());

    const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
    const glm::mat4 viewProjection =
        ProjectionMatrix(list.camera, aspect) * ViewMatrix(list.camera);
    // The camera's own right and up: every quad lies in a plane facing it.
    const glm::vec3 right = list.camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = list.camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f);

    glUseProgram(_program);
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_cameraRight, 1, glm::value_ptr(right));
    glUniform3fv(_cameraUp, 1, glm::value_ptr(up));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Without depth writes, overlapping quads blend instead of cutting each other off; they blend
    // in list order, as nothing here sorts them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.particles.size()));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    // Depth writing has to come back on, since glClear also obeys the mask and would leave the
    // depth buffer uncleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace lotmerge::app::gfx
