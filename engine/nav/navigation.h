#pragma once
#include <memory>

#include "engine/nav/nav_mesh.h"

namespace eng {

// Facade over the current engine's navigation mesh.
class Navigation {
public:
    // Bakes the scene's mesh and makes it current; returns it (null when the bake failed).
    static std::shared_ptr<NavMesh> bake(Scene& scene, const NavBakeSettings& settings = {});
    static NavMesh* mesh();
    static void set_mesh(std::shared_ptr<NavMesh> mesh);
    static void clear();
    static bool find_path(const Vec3& a, const Vec3& b, NavPath& out);
    static bool sample_position(const Vec3& p, float max_distance, Vec3* out);
};

}  // namespace eng
