/*
 * Turns a draw list into pixels in up to three passes: a depth-only pass from the light, the lit
 * pass, then the particles. The constructor uploads one static mesh per primitive kind; each frame
 * DrawScene packs the instance data, sorted by kind, into one shared buffer, and DrawInstances
 * draws slices of it for both the shadow and the lit pass. Render wraps DrawScene and decides
 * whether it draws straight into the caller's framebuffer or into a multisampled one that is
 * resolved afterwards. The quality setting and the flags recording what the driver could provide
 * select the passes.
 */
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
#include "app/render/ShadowFrame.h"

namespace lotmerge::app::gfx {

namespace {

// Per instance: world matrix (16 floats), normal matrix (9), colour (4).
constexpr std::size_t kInstanceFloats = 16 + 9 + 4;
// 29 floats of 4 bytes: 116 bytes from one instance to the next.
constexpr GLsizei kInstanceStride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));

// Must match the layout locations in the shaders. A matrix attribute takes one location per
// column, so the world matrix fills 2 to 5 and the normal matrix 6 to 8, which puts the colour at
// 9.
constexpr GLuint kPosition = 0, kNormal = 1, kWorld = 2, kNormalMatrix = 6, kColour = 9;

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aWorld;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColour;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec4 vColour;
out vec4 vShadow;
void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vNormal = aNormalMatrix * aNormal;
    vColour = aColour;
    vShadow = uShadowMatrix * world;
}
)";

// Colours are authored as they look on screen (sRGB); light adds up in linear space and the
// result is encoded back. The sky lights surfaces facing up, the ground's bounce those facing
// down; the sun's share is masked by the shadow map, four filtered taps for a soft edge.
const char* const kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColour;
in vec4 vShadow;
uniform vec3 uTowardsLight;
uniform vec3 uLightColour;
uniform float uAmbient;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uShadows;
uniform float uShadowTexel;
uniform vec2 uShadowBias;  // constant, and per unit of slope
uniform sampler2DShadow uShadowMap;
out vec4 fragColour;
float Sunlit(float facing) {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Steeper surfaces need more bias against self-shadowing.
    float bias = uShadowBias.x + uShadowBias.y * min(sqrt(1.0 - facing * facing) / facing, 3.0);
    float r = 0.75 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-r, -r), p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(r, -r), p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(-r, r), p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(r, r), p.z - bias));
    return sum * 0.25;
}
void main() {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 albedo = pow(vColour.rgb, vec3(2.2));
    float facing = dot(n, uTowardsLight);
    float direct = max(facing, 0.0) * (facing > 0.0 ? Sunlit(facing) : 1.0);
    vec3 ambient = uAmbient * mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    vec3 lit = albedo * (ambient + (1.0 - uAmbient) * direct * uLightColour);
    fragColour = vec4(pow(clamp(lit, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
)";

// The shadow pass: depth only, through the same instance layout.
const char* const kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aWorld;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (aWorld * vec4(aPosition, 1.0));
}
)";

// Nothing to output: the depth test writes the depth without help from the shader.
const char* const kShadowFragmentShader = R"(#version 330 core
void main() {}
)";

// With a buffer bound, GL takes the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer, hence the cast.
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
    _skyAmbient = glGetUniformLocation(_program, "uSkyAmbient");
    _groundAmbient = glGetUniformLocation(_program, "uGroundAmbient");
    _shadowMatrix = glGetUniformLocation(_program, "uShadowMatrix");
    _shadowsOn = glGetUniformLocation(_program, "uShadows");
    _shadowTexel = glGetUniformLocation(_program, "uShadowTexel");
    _shadowBias = glGetUniformLocation(_program, "uShadowBias");
    glUseProgram(_program);
    // The sampler reads texture unit 0, the unit DrawScene binds the shadow map to. Setting a
    // uniform needs its program in use, so this is bracketed by glUseProgram; the value then stays
    // with the program.
    glUniform1i(glGetUniformLocation(_program, "uShadowMap"), 0);
    glUseProgram(0);
    _shadowProgram = LinkProgram(kShadowVertexShader, kShadowFragmentShader);
    _shadowViewProjection = glGetUniformLocation(_shadowProgram, "uViewProjection");
    glGenBuffers(1, &_instances);
    MakeShadowMap();

    for (int k = 0; k < kPrimitiveKindCount; ++k) {
        const MeshData data = BuildMesh(static_cast<PrimitiveKind>(k));
        Mesh& mesh = _meshes[static_cast<std::size_t>(k)];
        glGenVertexArrays(1, &mesh.vao);
        // The vertex array has to be bound before the buffers are set up: it records the attribute
        // pointers and the element buffer binding, which is why DrawInstances later binds nothing
        // but the vertex array to get the mesh.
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
        // Indices are 16 bits wide, matching GL_UNSIGNED_SHORT in DrawInstances, so a mesh can
        // address at most 65536 vertices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        // Locations 2 to 9 advance once per instance instead of once per vertex. Their pointers
        // are left unset here, since they depend on where each kind starts in the instance buffer;
        // DrawInstances sets them before each draw.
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
    glDeleteProgram(_shadowProgram);
    glDeleteFramebuffers(1, &_shadowFramebuffer);
    glDeleteTextures(1, &_shadowMap);
    // The target may never have been created; its names are then 0, which GL ignores when
    // deleting.
    ReleaseMultisampleTarget();
}

// Creates the depth texture and the framebuffer that renders into it. Failure does not throw: it
// leaves _shadowMapUsable false, and DrawScene then lights everything without shadows.
void Renderer::MakeShadowMap() {
    glGenTextures(1, &_shadowMap);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison gives each tap a 2x2 blend: the soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a texture lookup return the result of a comparison rather than the depth, as
    // sampler2DShadow requires: 1 (lit) where the tested depth is less than or equal to the stored
    // one, 0 (in shadow) where it is greater.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
    // There is no colour attachment, so drawing and reading colour are both switched off;
    // otherwise GL 3.3 counts the framebuffer as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    _shadowMapUsable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws each kind's slice of the instance buffer with the program the caller has in use.
// `_instances` must be bound to GL_ARRAY_BUFFER on entry, because glVertexAttribPointer captures
// whichever buffer is bound at that moment. `counts` and `first` are in instances, not floats or
// bytes.
void Renderer::DrawInstances(const std::array<std::size_t, kPrimitiveKindCount>& counts,
                             const std::array<std::size_t, kPrimitiveKindCount>& first,
                             bool castersOnly) {
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        // Flat quads (ground, roads, markings) lie on what they would shade: they cast nothing.
        if (castersOnly && static_cast<PrimitiveKind>(k) == PrimitiveKind::Quad) continue;
        const Mesh& mesh = _meshes[k];
        glBindVertexArray(mesh.vao);
        // GL 3.3 has no draw call that starts at a given instance, so the attribute pointers are
        // moved to the slice instead. A kind whose first instance is number 3 starts at 3 * 29 * 4
        // = 348 bytes.
        const std::size_t base = first[k] * kInstanceFloats * sizeof(float);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kWorld + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  Offset(base + c * 4 * sizeof(float)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  Offset(base + (16 + c * 3) * sizeof(float)));
        // The colour follows the 16 floats of the world matrix and the 9 of the normal matrix.
        // This order has to agree with the packing loop in DrawScene.
        glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              Offset(base + 25 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(counts[k]));
    }
    glBindVertexArray(0);
}

// Makes sure a multisampled framebuffer of exactly `size` exists, reusing the current one while
// the size stays the same and rebuilding it on any change. Binding it for the drawing is left to
// the caller, since a reused one is not bound here.
bool Renderer::UseMultisampleTarget(glm::ivec2 size) {
    if (_multisampleBroken) return false;
    if (_multisampleFramebuffer != 0 && size == _multisampleSize) return true;
    ReleaseMultisampleTarget();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver limit will not change between frames, so the answer is remembered and later calls
    // return at once.
    if (maxSamples < kSamples) {
        _multisampleBroken = true;
        return false;
    }
    glGenFramebuffers(1, &_multisampleFramebuffer);
    glGenRenderbuffers(1, &_multisampleColour);
    glGenRenderbuffers(1, &_multisampleDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _multisampleColour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, _multisampleDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _multisampleFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              _multisampleColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              _multisampleDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseMultisampleTarget();
        _multisampleBroken = true;
        return false;
    }
    _multisampleSize = size;
    return true;
}

// Zeroing the names matters: UseMultisampleTarget takes a nonzero framebuffer as one it can reuse.
void Renderer::ReleaseMultisampleTarget() {
    glDeleteFramebuffers(1, &_multisampleFramebuffer);
    glDeleteRenderbuffers(1, &_multisampleColour);
    glDeleteRenderbuffers(1, &_multisampleDepth);
    _multisampleFramebuffer = _multisampleColour = _multisampleDepth = 0;
}

void Renderer::Render(const DrawList& list, const ViewRect& view) {
    // A framebuffer without samples of its own is drawn through a multisampled one and resolved
    // into it, so the fast setting can leave the cost out.
    GLint target = 0, sampleBuffers = 0;
    // Asked before UseMultisampleTarget, which can change the binding. The sample count likewise
    // has to be that of the caller's framebuffer.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    // The scene keeps its window coordinates in the multisampled target, so that target must reach
    // the view's far corner: a view of 800x600 at (100, 50) needs 900x650. The order of the
    // conditions means fast quality never allocates it.
    const bool resolve = _quality == Quality::Full && sampleBuffers == 0 &&
                         UseMultisampleTarget({view.x + view.width, view.y + view.height});
    if (resolve) glBindFramebuffer(GL_FRAMEBUFFER, _multisampleFramebuffer);
    DrawScene(list, view);
    if (resolve) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisampleFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        // A blit that resolves samples cannot scale, so both rectangles are the same. Copying just
        // the view leaves the rest of the caller's framebuffer untouched, and depth stays behind
        // in the multisampled target.
        glBlitFramebuffer(view.x, view.y, view.x + view.width, view.y + view.height, view.x, view.y,
                          view.x + view.width, view.y + view.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
}

void Renderer::DrawScene(const DrawList& list, const ViewRect& view) {
    glViewport(view.x, view.y, view.width, view.height);
    // The viewport does not limit glClear, the scissor does; without it the clear would wipe the
    // whole framebuffer. It goes off again straight after, so the shadow map is later cleared in
    // full.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    glClearColor(list.clearColour.r, list.clearColour.g, list.clearColour.b, 1.0f);
    glClearDepth(1.0);
    // glClear respects the depth mask, so a mask left off by earlier drawing would keep old
    // depths.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    _lastCount = list.primitives.size();
    // Without primitives there is nothing to pack, light or cast, but the view is already cleared
    // and particles may still be there to draw.
    if (list.primitives.empty()) {
        _particles.Render(list, view);
        return;
    }

    // Instances grouped by kind, in list order within a kind.
    std::array<std::size_t, kPrimitiveKindCount> counts{};
    for (const Primitive& p : list.primitives)
        ++counts[static_cast<std::size_t>(p.kind)];
    // Running sum of the counts: if they begin 2, 0, 3, then `first` begins 0, 2, 2, and the
    // fourth kind starts at 5.
    std::array<std::size_t, kPrimitiveKindCount> first{};
    for (std::size_t k = 1; k < first.size(); ++k)
        first[k] = first[k - 1] + counts[k - 1];
    _staging.resize(list.primitives.size() * kInstanceFloats);
    // One write position per kind, advanced as instances are packed. It is a copy because `first`
    // is still needed unchanged by both draw passes.
    std::array<std::size_t, kPrimitiveKindCount> next = first;
    for (const Primitive& p : list.primitives) {
        float* out = _staging.data() + next[static_cast<std::size_t>(p.kind)]++ * kInstanceFloats;
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a
        // scale of 2 along x becomes 0.5 for normals. The world matrix must be invertible, so no
        // axis may have zero scale.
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
    // Grows to twice the need, so that a slowly growing list does not reallocate every frame: 10
    // primitives take 290 floats and reserve 580, enough for 20. The buffer does not shrink.
    if (_staging.size() > _instanceCapacity) {
        _instanceCapacity = _staging.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity * sizeof(float)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_staging.size() * sizeof(float)),
                    _staging.data());

    // The view's height must not be zero.
    const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
    const glm::mat4 viewProjection =
        ProjectionMatrix(list.camera, aspect) * ViewMatrix(list.camera);
    // The list gives the direction the light travels in, while the shader wants the way back to
    // the light. The direction must have a length, or normalizing it fails.
    const glm::vec3 towardsLight = -glm::normalize(list.light.direction);
    // Both sides of each face are drawn; the fragment shader flips the normal on back faces.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    const bool shadows = _quality == Quality::Full && _shadowMapUsable;
    // Multisampling only costs where the framebuffer has samples; fast goes without.
    if (_quality == Quality::Full)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    // With shadows off this keeps its default values. They still go into the uniforms below, but
    // uShadows at 0 makes the shader return before using them.
    ShadowFrame frame;
    if (shadows) {
        frame = FitShadowFrame(list.camera, aspect, list.light.direction, list.primitives);
        // The framebuffer to come back to is either the caller's or the multisampled one, so it is
        // queried rather than assumed.
        GLint drawFramebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        // The clear depth of 1.0 is the far end, so places no caster covers compare as lit.
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths away from the light, more on steep faces, so that a surface does
        // not shadow itself. It adds to the bias the shader applies.
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(_shadowProgram);
        glUniformMatrix4fv(_shadowViewProjection, 1, GL_FALSE,
                           glm::value_ptr(frame.viewProjection));
        DrawInstances(counts, first, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
        glViewport(view.x, view.y, view.width, view.height);
    }

    glUseProgram(_program);
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(_shadowMatrix, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniform3fv(_lightDirection, 1, glm::value_ptr(towardsLight));
    glUniform3fv(_lightColour, 1, glm::value_ptr(list.light.colour));
    glUniform1f(_ambient, list.light.ambient);
    glUniform3fv(_skyAmbient, 1, glm::value_ptr(list.light.skyAmbient));
    glUniform3fv(_groundAmbient, 1, glm::value_ptr(list.light.groundAmbient));
    glUniform1i(_shadowsOn, shadows ? 1 : 0);
    glUniform1f(_shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
    // Bias in metres, turned into the map's depth units: a few centimetres, more on slopes.
    const float texelMetres = frame.width / static_cast<float>(kShadowMapSize);
    // The shader subtracts this from the depth it tests. With a frame 102.4 m wide a texel is 0.1
    // m, so the constant part is 0.07 m and the slope part 0.2 m; over a depth range of 100 m they
    // become 0.0007 and 0.002.
    glUniform2f(_shadowBias, (0.02f + 0.5f * texelMetres) / frame.depthRange,
                2.0f * texelMetres / frame.depthRange);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? _shadowMap : 0);
    // The view flips z (the game's cameras look along +z), so outward faces wind clockwise.
    glFrontFace(GL_CW);
    // `_instances` is still bound from the upload, as DrawInstances unbinds just the vertex array.
    // Quads are included this time: they receive shadows though they cast none.
    DrawInstances(counts, first, false);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    // Back to GL's default winding, so that later drawing does not inherit the flipped one.
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    // Last, so that particles land on top of finished primitives and, in a multisampled target,
    // are resolved along with them.
    _particles.Render(list, view);
}

}  // namespace lotmerge::app::gfx
