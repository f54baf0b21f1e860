#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// Unit shapes centred on the origin; the renderer scales them per instance. Faces wind
// counter-clockwise seen from outside in a right-handed reading of the numbers, which is
// clockwise on screen in the engine's left-handed space.
MeshData make_box();                                   // 1 × 1 × 1
MeshData make_sphere(int slices, int stacks);          // diameter 1
MeshData make_hemisphere(int slices, int stacks);      // upper half of the sphere, open below
MeshData make_cylinder(int slices, bool caps = true);  // diameter 1, height 1 along y
MeshData make_plane(int divisions = 16);               // 1 × 1 on xz, facing +y

}  // namespace eng::render
