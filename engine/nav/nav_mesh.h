#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/layers.h"

namespace eng {

class Scene;

// What goes into a bake, and how agents are sized while it is built.
//
// Geometry: every enabled, non-trigger collider of an active object in the scene that has no
// rigid body, no NavAgent on it or an ancestor, and whose layer is in `layers`. Its faces that are
// flat enough (max_slope) become walkable where an agent fits; everything else blocks. To keep
// agents off the top of an object (crates, walls, vehicles), give it (or an ancestor) a NavObstacle
// component or put it on one of `obstacle_layers`; NavIgnore leaves an object tree out of the bake
// altogether.
struct NavBakeSettings {
    float cell_size = 0.3f;     // horizontal voxel size, m
    float cell_height = 0.1f;   // vertical voxel size, m; heights are within half of it
    float agent_radius = 0.5f;  // walls are kept this far from the walkable area
    float agent_height = 2.0f;  // clearance needed
    float max_climb = 0.4f;     // steps up to this height are walkable
    float max_slope = 45.0f;    // degrees
    float min_region_size = 4;  // cells; smaller islands are removed
    float merge_region_size = 20;
    float max_edge_length = 12.0f;        // m
    float max_edge_error = 1.3f;          // cells
    float detail_sample_distance = 6.0f;  // cells
    float detail_sample_error = 1.0f;     // cell heights
    int tile_size = 128;                  // cells per side of a tile; tiles are built in parallel
    int threads = 0;                      // threads for the bake; 0: one per core, at most 8
    LayerMask layers = Layers::kAll;
    LayerMask obstacle_layers = 0;
    // Where meshes are kept by the geometry and settings they were baked from, so the same level
    // content is baked once; empty: no cache. A damaged or foreign file there is ignored and
    // replaced. Navigation::bake fills it from the engine's config when left empty.
    std::string cache_folder;
};

// $XDG_CACHE_HOME/strikepoint (or ~/.cache/strikepoint); not created here.
std::string default_nav_cache_folder();

// How many meshes a cache folder keeps. A bake that writes a new file prunes its folder.
struct NavCacheLimits {
    size_t keep = 32;  // the meshes used most recently (a read or a write is a use)
    std::chrono::hours unused_for{24 * 60};  // and of those only the ones used since
    // A half-written file (nav-<key>.bin.tmp<pid>) that stayed this long was left by a run
    // that ended while writing it; younger ones may be another run's and are never touched.
    std::chrono::hours abandoned_after{24};
};
// Removes the meshes beyond the limits from `folder` (the one used last always stays); files
// of other names are left alone.
void prune_nav_cache(const std::string& folder, const NavCacheLimits& limits = {});

// Marks an object tree as blocking but never walkable.
class NavObstacle : public Component {};
// Leaves an object tree out of navigation-mesh bakes.
class NavIgnore : public Component {};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
    std::vector<Vec3> corners;  // start, turning points, end
    NavPathStatus status = NavPathStatus::Invalid;
    float length() const;
};

// A baked navigation mesh with path queries.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds a mesh from the scene's static geometry; null (with an error line) when nothing
    // walkable was found.
    static std::shared_ptr<NavMesh> bake(Scene& scene, const NavBakeSettings& settings = {});
    // Builds from raw triangles (world space, counter-clockwise seen from the outside).
    // `blocking_only[i]` set means triangle i blocks but is never walkable.
    static std::shared_ptr<NavMesh> bake_triangles(const std::vector<Vec3>& vertices,
                                                   const std::vector<int>& indices,
                                                   const std::vector<uint8_t>& blocking_only,
                                                   const NavBakeSettings& settings = {});

    // Path from a to b over the mesh. Both ends are first moved to the nearest mesh point within
    // a few metres. An unreachable b gives a Partial path to the reachable point nearest to it.
    // False (status Invalid) when either end is off the mesh.
    bool find_path(const Vec3& a, const Vec3& b, NavPath& out) const;
    // Nearest point of the mesh within max_distance of p.
    bool sample_position(const Vec3& p, float max_distance, Vec3* out) const;
    // Walks the mesh surface from a towards b; false when the way is clear, true (with the point
    // where it stops) when an edge of the mesh is in the way.
    bool raycast(const Vec3& a, const Vec3& b, Vec3* hit = nullptr) const;

    int polygon_count() const;
    const NavBakeSettings& settings() const;
    // Unique to this mesh for the life of the process (a rebake gives a new one).
    uint64_t serial() const { return serial_; }
    // Read from the cache folder instead of baked.
    bool from_cache() const;

    struct Impl;

private:
    friend std::shared_ptr<NavMesh> load_nav_cache(std::string_view, const std::vector<Vec3>&,
                                                   const std::vector<int>&,
                                                   const std::vector<uint8_t>&,
                                                   const NavBakeSettings&, std::string*);
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    uint64_t serial_;
};

}  // namespace eng
