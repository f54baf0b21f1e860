#pragma once
// The navigation cache's reading, open to its tests and its fuzz target: the same path a bake
// takes, from a file's bytes instead of the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace eng {

class Scene;

// The triangles a bake of the scene starts from, as `NavMesh::bake` gathers them.
struct NavBakeGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<uint8_t> blocking_only;
};
NavBakeGeometry nav_bake_geometry(Scene& scene, const NavBakeSettings& settings);

// The checksum that closes a cache file, over every byte before it.
uint64_t nav_cache_checksum(const void* data, size_t size);

// The mesh that `bytes` (a whole cache file) holds for this input, or null with the reason in
// `why`: the part of the file and the field that failed its check.
std::shared_ptr<NavMesh> load_nav_cache(std::string_view bytes, const std::vector<Vec3>& vertices,
                                        const std::vector<int>& indices,
                                        const std::vector<uint8_t>& blocking_only,
                                        const NavBakeSettings& settings, std::string* why);

}  // namespace eng
