/*
 * Builds unit-sized triangle meshes for the four primitive kinds, with BuildMesh choosing the
 * builder. Each builder appends vertices to its own MeshData and then indices counted from where
 * those vertices began. Vertices are repeated wherever two surfaces need different normals, and
 * triangles are wound counter-clockwise seen from the side their normal points to.
 */
#include "app/render/Meshes.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace lotmerge::app::gfx {

namespace {

constexpr int kSegments = 24;  // around cylinders and spheres
constexpr int kStacks = 12;    // pole to pole on spheres

// Gives the index the next vertex will get, so it has to be called before the vertices are pushed.
// The 16-bit cast has ample room: the largest mesh, the sphere, has 13 * 25 = 325 vertices.
std::uint16_t Index(const MeshData& mesh) {
    return static_cast<std::uint16_t>(mesh.vertices.size());
}

// A face as two triangles over four corners given counter-clockwise seen from outside.
void AddFace(MeshData& mesh, glm::vec3 normal, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const std::uint16_t base = Index(mesh);
    for (const glm::vec3 p : {a, b, c, d})
        mesh.vertices.push_back({p, normal});
    for (const int i : {0, 1, 2, 0, 2, 3})
        mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData Box() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            // u x v points along the positive axis, so the corner order suits the positive side;
            // swapping them reverses the winding for the negative side.
            if (side < 0.0f) std::swap(u, v);
            const glm::vec3 c = n * 0.5f;
            AddFace(mesh, n, c - u - v, c + u - v, c + u + v, c - u + v);
        }
    }
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    const float step = glm::two_pi<float>() / kSegments;
    // Side: a ring of vertex pairs with outward normals.
    const std::uint16_t side = Index(mesh);
    // One step more than kSegments: the last pair lies on the first, so the index loop closes the
    // ring without wrapping around.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = step * static_cast<float>(i);
        const glm::vec3 n{std::cos(a), 0.0f, std::sin(a)};
        mesh.vertices.push_back({n * 0.5f + glm::vec3(0, -0.5f, 0), n});
        mesh.vertices.push_back({n * 0.5f + glm::vec3(0, 0.5f, 0), n});
    }
    for (int i = 0; i < kSegments; ++i) {
        const auto b = static_cast<std::uint16_t>(side + 2 * i);
        // Within a pair the even index is the bottom and the odd one the top, so 0 and 1 are this
        // edge and 2 and 3 the next.
        for (const int k : {0, 1, 3, 0, 3, 2})
            mesh.indices.push_back(static_cast<std::uint16_t>(b + k));
    }
    // Caps: a centre and a rim each.
    for (const float y : {-0.5f, 0.5f}) {
        // The caps need their own rim vertices, because the side's normals point outwards rather
        // than up or down.
        const glm::vec3 n{0.0f, y > 0 ? 1.0f : -1.0f, 0.0f};
        const std::uint16_t centre = Index(mesh);
        mesh.vertices.push_back({{0.0f, y, 0.0f}, n});
        for (int i = 0; i <= kSegments; ++i) {
            const float a = step * static_cast<float>(i);
            mesh.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n});
        }
        for (int i = 0; i < kSegments; ++i) {
            const auto rim = static_cast<std::uint16_t>(centre + 1 + i);
            mesh.indices.push_back(centre);
            // Growing angles turn from +x towards +z, which is clockwise seen from above, so the
            // top cap takes its rim backwards.
            mesh.indices.push_back(y > 0 ? static_cast<std::uint16_t>(rim + 1) : rim);
            mesh.indices.push_back(y > 0 ? rim : static_cast<std::uint16_t>(rim + 1));
        }
    }
    return mesh;
}

MeshData Sphere() {
    MeshData mesh;
    for (int s = 0; s <= kStacks; ++s) {
        const float polar = glm::pi<float>() * static_cast<float>(s) / kStacks;
        // Exact poles, so their collapsed triangles are exactly degenerate, not slivers.
        const float ring = (s == 0 || s == kStacks) ? 0.0f : std::sin(polar);
        for (int i = 0; i <= kSegments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
            const glm::vec3 n{ring * std::cos(a), std::cos(polar), ring * std::sin(a)};
            mesh.vertices.push_back({n * 0.5f, n});
        }
    }
    const int row = kSegments + 1;
    for (int s = 0; s < kStacks; ++s) {
        for (int i = 0; i < kSegments; ++i) {
            // Top-left corner of a patch between two rows of 25 vertices. For s = 1, i = 0 it is
            // 25, giving the triangles 25, 26, 51 and 25, 51, 50.
            const auto a = static_cast<std::uint16_t>(s * row + i);
            for (const int k : {0, 1, row + 1, 0, row + 1, row})
                mesh.indices.push_back(static_cast<std::uint16_t>(a + k));
        }
    }
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    // A single face wound for a viewer above; it shows from below only when back faces are not
    // culled.
    AddFace(mesh, {0, 1, 0}, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f},
            {0.5f, 0, -0.5f});
    return mesh;
}

}  // namespace

MeshData BuildMesh(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box:
            return Box();
        case PrimitiveKind::Cylinder:
            return Cylinder();
        case PrimitiveKind::Sphere:
            return Sphere();
        case PrimitiveKind::Quad:
            return Quad();
    }
    // Reached only by a value outside the enum, which yields an empty mesh.
    return {};
}

}  // namespace lotmerge::app::gfx
