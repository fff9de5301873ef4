#include "app/render/Renderer.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "app/render/CameraMatrices.h"
#include "app/render/Meshes.h"
#include "app/render/Shaders.h"

namespace lotmerge::app::gfx {

namespace {

// Per instance: world matrix (16 floats), normal matrix (9), colour (4).
constexpr std::size_t kInstanceFloats = 16 + 9 + 4;
constexpr GLsizei kInstanceStride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));

constexpr GLuint kPosition = 0, kNormal = 1, kWorld = 2, kNormalMatrix = 6, kColour = 9;

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aWorld;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColour;
void main() {
    gl_Position = uViewProjection * (aWorld * vec4(aPosition, 1.0));
    vNormal = aNormalMatrix * aNormal;
    vColour = aColour;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uTowardsLight;
uniform vec3 uLightColour;
uniform float uAmbient;
out vec4 fragColour;
void main() {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float direct = max(dot(n, uTowardsLight), 0.0);
    vec3 lit = vColour.rgb * (uAmbient + (1.0 - uAmbient) * direct * uLightColour);
    fragColour = vec4(lit, 1.0);
}
)";

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

Renderer::Renderer() {
    _program = LinkProgram(kVertexShader, kFragmentShader);
    _viewProjection = glGetUniformLocation(_program, "uViewProjection");
    _lightDirection = glGetUniformLocation(_program, "uTowardsLight");
    _lightColour = glGetUniformLocation(_program, "uLightColour");
    _ambient = glGetUniformLocation(_program, "uAmbient");
    glGenBuffers(1, &_instances);

    for (int k = 0; k < kPrimitiveKindCount; ++k) {
        const MeshData data = BuildMesh(static_cast<PrimitiveKind>(k));
        Mesh& mesh = _meshes[static_cast<std::size_t>(k)];
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &mesh.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        for (GLuint a = kWorld; a <= kColour; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

Renderer::~Renderer() {
    for (Mesh& mesh : _meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &_instances);
    glDeleteProgram(_program);
}

void Renderer::Render(const DrawList& list, const ViewRect& view) {
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    glClearColor(list.clearColour.r, list.clearColour.g, list.clearColour.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    _lastCount = list.primitives.size();
    if (list.primitives.empty()) {
        _particles.Render(list, view);
        return;
    }

    // Instances grouped by kind, in list order within a kind.
    std::array<std::size_t, kPrimitiveKindCount> counts{};
    for (const Primitive& p : list.primitives)
        ++counts[static_cast<std::size_t>(p.kind)];
    std::array<std::size_t, kPrimitiveKindCount> first{};
    for (std::size_t k = 1; k < first.size(); ++k)
        first[k] = first[k - 1] + counts[k - 1];
    _staging.resize(list.primitives.size() * kInstanceFloats);
    std::array<std::size_t, kPrimitiveKindCount> next = first;
    for (const Primitive& p : list.primitives) {
        float* out = _staging.data() + next[static_cast<std::size_t>(p.kind)]++ * kInstanceFloats;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.world)));
        const float* w = glm::value_ptr(p.world);
        const float* n = glm::value_ptr(normalMatrix);
        for (int i = 0; i < 16; ++i)
            *out++ = w[i];
        for (int i = 0; i < 9; ++i)
            *out++ = n[i];
        for (int i = 0; i < 4; ++i)
            *out++ = p.colour[i];
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    if (_staging.size() > _instanceCapacity) {
        _instanceCapacity = _staging.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity * sizeof(float)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_staging.size() * sizeof(float)),
                    _staging.data());

    const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
    const glm::mat4 viewProjection =
        ProjectionMatrix(list.camera, aspect) * ViewMatrix(list.camera);
    const glm::vec3 towardsLight = -glm::normalize(list.light.direction);

    glUseProgram(_program);
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_lightDirection, 1, glm::value_ptr(towardsLight));
    glUniform3fv(_lightColour, 1, glm::value_ptr(list.light.colour));
    glUniform1f(_ambient, list.light.ambient);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The view flips z (the game's cameras look along +z), so outward faces wind clockwise.
    glFrontFace(GL_CW);

    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        const Mesh& mesh = _meshes[k];
        glBindVertexArray(mesh.vao);
        const std::size_t base = first[k] * kInstanceFloats * sizeof(float);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kWorld + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  Offset(base + c * 4 * sizeof(float)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  Offset(base + (16 + c * 3) * sizeof(float)));
        glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              Offset(base + 25 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(counts[k]));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    _particles.Render(list, view);
}

}  // namespace lotmerge::app::gfx
