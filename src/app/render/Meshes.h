#pragma once
// The triangle meshes of the draw list's primitives (DrawList.h), built on the CPU once.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "app/render/DrawList.h"

namespace lotmerge::app::gfx {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit, pointing out of the solid
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
};

MeshData BuildMesh(PrimitiveKind kind);

}  // namespace lotmerge::app::gfx
