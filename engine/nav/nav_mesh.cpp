/*
 * Builds walkable meshes from triangles with Recast and answers path, nearest-point and ray
 * queries on them with Detour. A bake turns the scene's colliders into triangles and plans a tile
 * grid from their bounds. It then takes a finished mesh from the cache, or builds the tiles on
 * several threads and joins them into one mesh on the calling thread. Baking and cache reading
 * share plan_bake, so a stored mesh is held against parameters worked out afresh from the same
 * input. The Navigation functions keep one current mesh in the engine's NavigationWorld and pass
 * queries on to it.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_cache_check.h"
#include "engine/nav/navigation.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {

// Limits what one search can return. A route cut off here does not end on the goal's polygon, so
// find_path reports it as partial.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 512;
// Half-sizes of the box searched around path ends and ray starts: 3 to each side and 6 up and
// down, so a point well above the floor still finds it.
const float kSnapExtents[3] = {3.0f, 6.0f, 3.0f};

// Collects triangles with the winding Recast expects (counter-clockwise seen from outside).
struct TriangleSoup {
    std::vector<Vec3> verts;
    std::vector<int> tris;
    // One mark per triangle, so entry t goes with tris[3t] to tris[3t + 2]. A 1 keeps the triangle
    // solid in the bake but stops it from being walkable.
    std::vector<uint8_t> blocking;

    // Only the side that `outward` points to matters, not its length. A floor wound the wrong way
    // would have a normal pointing down and be marked too steep to walk on. Corners are not
    // shared, so each triangle adds three vertices.
    void add_tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, bool block) {
        int base = int(verts.size());
        verts.push_back(a);
        // Recast takes the normal as cross(b - a, c - a).
        if (glm::dot(glm::cross(b - a, c - a), outward) >= 0) {
            verts.push_back(b);
            verts.push_back(c);
        } else {
            verts.push_back(c);
            verts.push_back(b);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2});
        blocking.push_back(block ? 1 : 0);
    }

    // Adds six faces of two triangles each. The axes are rotated and already scaled by the
    // half-sizes, so centre plus or minus them lands on the faces and corners.
    void add_box(const physics_detail::WorldShape& s, bool block) {
        Vec3 ax[3] = {s.rot * Vec3(s.half.x, 0, 0), s.rot * Vec3(0, s.half.y, 0),
                      s.rot * Vec3(0, 0, s.half.z)};
        for (int f = 0; f < 3; ++f)
            for (int sign = -1; sign <= 1; sign += 2) {
                // For an unrotated box with half-sizes (2, 1, 3), f = 1 and sign = 1 give n = (0,
                // 1, 0), u = (0, 0, 3) and v = (2, 0, 0): the top face, 4 by 6. The opposite sign
                // mirrors the corner order, which add_tri evens out from n.
                Vec3 n = ax[f] * float(sign);
                Vec3 u = ax[(f + 1) % 3], v = ax[(f + 2) % 3];
                Vec3 c = s.pos + n;
                Vec3 p0 = c - u - v, p1 = c + u - v, p2 = c + u + v, p3 = c - u + v;
                add_tri(p0, p1, p2, n, block);
                add_tri(p0, p2, p3, n, block);
            }
    }

    // Sphere or capsule: a coarse ring mesh around the inner segment.
    void add_round(const physics_detail::WorldShape& s, bool block) {
        const int seg = 10, rings = 6;
        Vec3 axis(0, 1, 0), side1(1, 0, 0), side2(0, 0, 1);
        float half = 0;
        if (s.kind == ColliderShape::Capsule) {
            half = s.half_segment;
            // Picks the other two axes in cyclic order, so the three stay perpendicular: axis 2
            // gives z for the length, then x and y for the sides.
            Vec3 a(0), b(0), c(0);
            a[s.axis] = 1;
            b[(s.axis + 1) % 3] = 1;
            c[(s.axis + 2) % 3] = 1;
            axis = a;
            side1 = b;
            side2 = c;
        }
        axis = s.rot * axis;
        side1 = s.rot * side1;
        side2 = s.rot * side2;
        auto point = [&](int ring, int k) {
            // rings 0..rings: pole to pole; the equator is doubled for the capsule's cylinder.
            float phi = kPi * float(ring) / float(rings);  // 0 at the top pole
            float th = 2 * kPi * float(k) / float(seg);
            // Rings 0 to 3 sit around the upper end of the inner segment and 4 to 6 around the
            // lower one. For a sphere half is 0 and all share one centre.
            Vec3 off = axis * (ring <= rings / 2 ? half : -half);
            return s.pos + off + axis * (std::cos(phi) * s.radius) +
                   (side1 * std::cos(th) + side2 * std::sin(th)) * (std::sin(phi) * s.radius);
        };
        // Points away from the nearest spot on the inner segment. With half = 1, a point 0.5 along
        // the axis gets a purely sideways direction, while one at 1.4 is measured from the end at
        // 1.
        auto outward = [&](const Vec3& p) {
            float t = glm::dot(p - s.pos, axis);
            t = std::clamp(t, -half, half);
            return p - (s.pos + axis * t);
        };
        // One direction taken at the middle serves both triangles. At the poles two corners
        // practically coincide, leaving one triangle with next to no area.
        auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
            Vec3 mid = (a + b + c + d) * 0.25f;
            Vec3 n = outward(mid);
            add_tri(a, b, c, n, block);
            add_tri(a, c, d, n, block);
        };
        for (int r = 0; r < rings; ++r)
            for (int k = 0; k < seg; ++k)
                quad(point(r, k), point(r, k + 1), point(r + 1, k + 1), point(r + 1, k));
        // Spheres have half = 0 and skip this.
        if (half > 0) {  // the cylinder between the two halves
            int eq = rings / 2;
            for (int k = 0; k < seg; ++k) {
                float th0 = 2 * kPi * float(k) / float(seg),
                      th1 = 2 * kPi * float(k + 1) / float(seg);
                Vec3 r0 = (side1 * std::cos(th0) + side2 * std::sin(th0)) * s.radius;
                Vec3 r1 = (side1 * std::cos(th1) + side2 * std::sin(th1)) * s.radius;
                (void)eq;
                quad(s.pos + axis * half + r0, s.pos + axis * half + r1, s.pos - axis * half + r1,
                     s.pos - axis * half + r0);
            }
        }
    }
};

// Looks at the object itself and then each ancestor up to the root. Components that are disabled
// still count; only destroyed ones are passed over.
template <class T>
bool in_tree(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent())
        for (auto& c : t->game_object().components())
            if (!c->is_destroyed() && dynamic_cast<T*>(c.get())) return true;
    return false;
}

// Owns the stages of one tile's build, so every early return in build_tile releases what exists so
// far. Stages not reached are null, which the Recast free functions accept. A stage freed by hand
// must be set to null, or it would be freed twice.
struct RecastScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

// Starts at the second corner, so a path of no corners or just one has length 0.
float NavPath::length() const {
    float l = 0;
    for (size_t i = 1; i < corners.size(); ++i) l += glm::length(corners[i] - corners[i - 1]);
    return l;
}

// Owns the Detour objects behind a NavMesh. It may be dropped half built, with nav or query still
// null, since Detour's free functions accept that.
struct NavMesh::Impl {
    NavBakeSettings settings;
    dtNavMesh* nav = nullptr;
    // Refers to nav and holds the nodes of the search under way, so it is freed before nav and
    // searches on one mesh must not overlap.
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polys = 0;
    bool from_cache = false;
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }
    // Detour reports success even when the box holds no polygon and then leaves the reference 0,
    // so both are tested. `pt` is written only on success and may be null.
    bool nearest(const Vec3& p, const float* ext, dtPolyRef* ref, Vec3* pt) const {
        float c[3] = {p.x, p.y, p.z}, out[3];
        if (dtStatusFailed(query->findNearestPoly(c, ext, &filter, ref, out)) || !*ref)
            return false;
        if (pt) *pt = Vec3(out[0], out[1], out[2]);
        return true;
    }
};

// Serials start at 1 and rise with each mesh, so 0 can stand for no mesh. The counter is atomic,
// so meshes made on different threads still get different numbers.
NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    static std::atomic<uint64_t> next_serial{1};
    serial_ = next_serial++;
}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
NavMesh::~NavMesh() = default;
int NavMesh::polygon_count() const {
    return impl_->polys;
}
const NavBakeSettings& NavMesh::settings() const {
    return impl_->settings;
}
bool NavMesh::from_cache() const {
    return impl_->from_cache;
}

// A variable that is set but empty counts as unset. With no XDG_CACHE_HOME and HOME at /home/u,
// the folder lies under /home/u/.cache.
std::string default_nav_cache_folder() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = fs::path(h) / ".cache";
    else
        base = fs::temp_directory_path();
    return (base / "strikepoint").string();
}

namespace {
// Pruning leaves whatever is classed as Other alone, so the name test must stay strict.
enum class NavCacheName { Other, Mesh, Temporary };

// nav-<16 hex>.bin is a finished mesh; nav-<16 hex>.bin.tmp<pid> one being written.
NavCacheName nav_cache_name_kind(const std::string& n) {
    // This makes 24 characters: the key takes positions 4 to 19 and ".bin" 20 to 23. The length is
    // tested first, so the fixed positions below exist.
    constexpr size_t kStem = 4 + 16 + 4;  // "nav-" key ".bin"
    if (n.size() < kStem || n.compare(0, 4, "nav-") != 0 || n.compare(20, 4, ".bin") != 0)
        return NavCacheName::Other;
    for (size_t i = 4; i < 20; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(n[i]))) return NavCacheName::Other;
    if (n.size() == kStem) return NavCacheName::Mesh;
    // At least one digit has to follow ".tmp"; a bare suffix is not a name that write_nav_cache
    // produces.
    if (n.compare(kStem, 4, ".tmp") != 0 || n.size() == kStem + 4) return NavCacheName::Other;
    for (size_t i = kStem + 4; i < n.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(n[i]))) return NavCacheName::Other;
    return NavCacheName::Temporary;
}
}  // namespace

// Removes cached meshes that are surplus or long unused, and temporary files left behind. It works
// on a best-effort basis: a folder that cannot be opened ends the loop before it starts, and a
// file that cannot be examined is skipped.
void prune_nav_cache(const std::string& folder, const NavCacheLimits& limits) {
    namespace fs = std::filesystem;
    const auto now = fs::file_time_type::clock::now();
    std::vector<std::pair<fs::file_time_type, fs::path>> meshes;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const NavCacheName kind = nav_cache_name_kind(p.filename().string());
        // Kept apart from ec, which ends the loop, so trouble with one file does not stop the rest
        // from being looked at.
        std::error_code fec;
        if (kind == NavCacheName::Other || !it->is_regular_file(fec)) continue;
        const auto used = fs::last_write_time(p, fec);
        if (fec) continue;
        // A young temporary file may belong to another process that is still writing it, so only
        // age decides.
        if (kind == NavCacheName::Mesh)
            meshes.emplace_back(used, p);
        else if (now - used > limits.abandoned_after)  // no run takes that long to write one
            fs::remove(p, fec);
    }
    // Newest first, with the path settling equal times so that the order does not depend on how
    // the folder is listed.
    std::sort(meshes.begin(), meshes.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // The first is the one just used (written or read), which always stays.
    for (size_t i = 1; i < meshes.size(); ++i)
        if (i >= limits.keep || now - meshes[i].first > limits.unused_for) {
            std::error_code rec;
            fs::remove(meshes[i].second, rec);
        }
}

// Collects the solid colliders of active objects on the chosen layers, in world space. Triggers
// and disabled colliders add nothing. The order of objects and components sets the order of
// triangles, and so the cache key.
NavBakeGeometry nav_bake_geometry(Scene& scene, const NavBakeSettings& settings) {
    TriangleSoup soup;
    for (auto& obj : scene.objects()) {
        if (!obj || !obj->active_in_hierarchy() || obj->is_destroying()) continue;
        if (!(settings.layers & Layers::bit(obj->layer))) continue;
        bool checked = false, skip = false, block = false;
        for (auto& comp : obj->components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || !c->is_active_and_enabled() || c->is_trigger) continue;
            // The tree walks run once per object, at its first usable collider, and the answers
            // hold for its remaining colliders.
            if (!checked) {
                checked = true;
                // Agents and bodies move: they are never part of the static geometry.
                skip =
                    in_tree<NavIgnore>(*obj) || in_tree<NavAgent>(*obj) || c->attached_rigidbody();
                block = in_tree<NavObstacle>(*obj) ||
                        (settings.obstacle_layers & Layers::bit(obj->layer));
            }
            if (skip) break;
            physics_detail::WorldShape s = physics_detail::shape_now(*c);
            // Every shape that is not a box goes to add_round, which treats all but capsules as
            // spheres.
            if (s.kind == ColliderShape::Box)
                soup.add_box(s, block);
            else
                soup.add_round(s, block);
        }
    }
    return {std::move(soup.verts), std::move(soup.tris), std::move(soup.blocking)};
}

std::shared_ptr<NavMesh> NavMesh::bake(Scene& scene, const NavBakeSettings& settings) {
    const NavBakeGeometry g = nav_bake_geometry(scene, settings);
    return bake_triangles(g.vertices, g.indices, g.blocking_only, settings);
}

namespace {

// One tile's place and result. If data and error are both null, the tile simply has nothing to
// walk on. The data is Detour memory that must be handed to the mesh or released with dtFree;
// error points to a string literal and needs no freeing.
struct TileJob {
    int tx = 0, ty = 0;
    unsigned char* data = nullptr;
    int size = 0;
    int polys = 0;
    const char* error = nullptr;
};

// Shared by all the workers, which only read it. The pointers refer to bake_triangles' arguments
// and must outlive the threads. The areas and the four bounds arrays have one entry per triangle.
struct BakeInput {
    const float* verts;
    int nv;
    const std::vector<int>* indices;
    std::vector<unsigned char> areas;
    std::vector<float> tri_min_x, tri_max_x, tri_min_z, tri_max_z;
    rcConfig base;
    const NavBakeSettings* s;
};

// Runs Recast's steps from triangles to finished Detour data for one tile. It may run on any
// worker thread and writes to nothing shared but its own job.
void build_tile(const BakeInput& in, TileJob& job) {
    rcConfig cfg = in.base;
    const float ts = float(cfg.tileSize) * cfg.cs;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // The tile is widened by the border on each side, so that walls just outside it still push its
    // walkable area back. With 64 cells of 0.25 and a border of 5, tile 1 is 16 wide and covers
    // 14.75 to 33.25 from the grid's origin, or 74 cells.
    cfg.bmin[0] = in.base.bmin[0] + float(job.tx) * ts - float(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] = in.base.bmin[2] + float(job.ty) * ts - float(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = in.base.bmin[0] + float(job.tx + 1) * ts + float(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] = in.base.bmin[2] + float(job.ty + 1) * ts + float(cfg.borderSize) * cfg.cs;

    // Only the triangles that reach into this tile.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    const auto& idx = *in.indices;
    for (size_t t = 0; t < in.areas.size(); ++t) {
        // Compares bounding boxes in x and z only. Touching counts as reaching in, so a triangle
        // on a seam goes to both tiles.
        if (in.tri_max_x[t] < cfg.bmin[0] || in.tri_min_x[t] > cfg.bmax[0] ||
            in.tri_max_z[t] < cfg.bmin[2] || in.tri_min_z[t] > cfg.bmax[2])
            continue;
        tris.insert(tris.end(), {idx[t * 3], idx[t * 3 + 1], idx[t * 3 + 2]});
        areas.push_back(in.areas[t]);
    }
    // An empty part of the grid is normal, so the job keeps null data and no error.
    if (areas.empty()) return;

    rcContext ctx(false);
    RecastScratch w;
    w.solid = rcAllocHeightfield();
    if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch)) {
        job.error = "out of memory";
        return;
    }
    if (!rcRasterizeTriangles(&ctx, in.verts, in.nv, tris.data(), areas.data(), int(areas.size()),
                              *w.solid, cfg.walkableClimb)) {
        job.error = "rasterisation failed";
        return;
    }
    // These filters change which spans count as walkable, so they have to run before the compact
    // heightfield is built from them.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);
    w.chf = rcAllocCompactHeightfield();
    if (!w.chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.chf)) {
        job.error = "compact heightfield failed";
        return;
    }
    // The solid heightfield is not needed again; dropping it here lowers peak memory while several
    // tiles are in progress.
    rcFreeHeightField(w.solid);
    w.solid = nullptr;
    // Erosion comes first so that regions form only where the agent's centre may stand. The
    // monotone partition needs no distance field, hence no step to build one.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf) ||
        !rcBuildRegionsMonotone(&ctx, *w.chf, cfg.borderSize, cfg.minRegionArea,
                                cfg.mergeRegionArea)) {
        job.error = "region building failed";
        return;
    }
    w.cset = rcAllocContourSet();
    if (!w.cset ||
        !rcBuildContours(&ctx, *w.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.cset)) {
        job.error = "contour building failed";
        return;
    }
    // Having no contours means nothing here is wide or flat enough to walk on, which is an empty
    // tile and not a failure.
    if (w.cset->nconts == 0) return;
    w.pmesh = rcAllocPolyMesh();
    if (!w.pmesh || !rcBuildPolyMesh(&ctx, *w.cset, cfg.maxVertsPerPoly, *w.pmesh)) {
        job.error = "polygon mesh failed";
        return;
    }
    if (w.pmesh->npolys == 0) return;
    w.dmesh = rcAllocPolyMeshDetail();
    if (!w.dmesh || !rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *w.dmesh)) {
        job.error = "detail mesh failed";
        return;
    }
    // Heights: the grid starts half a cell low, so a surface lands half a cell below the top of
    // its voxel (not on the rounding edge); the mesh is moved down by that half cell below, and
    // the detail points, which the builder lifts one more cell, by one and a half.
    for (int i = 0; i < w.dmesh->nverts; ++i) w.dmesh->verts[i * 3 + 1] -= 1.5f * cfg.ch;
    // Detour indexes a tile's vertices with 16 bits. Testing here gives a message that says what
    // to change, where the builder would only fail.
    if (w.pmesh->nverts >= 0xffff) {
        job.error = "too many vertices in one tile; use a smaller tile size";
        return;
    }
    for (int i = 0; i < w.pmesh->npolys; ++i) {
        // The flag is derived from the area, so it must be set before the area is overwritten.
        // Flag 1 is the one make_query's filter lets through; a polygon without it is never
        // crossed.
        w.pmesh->flags[i] = w.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        if (w.pmesh->areas[i] == RC_WALKABLE_AREA) w.pmesh->areas[i] = 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = w.pmesh->verts;
    params.vertCount = w.pmesh->nverts;
    params.polys = w.pmesh->polys;
    params.polyAreas = w.pmesh->areas;
    params.polyFlags = w.pmesh->flags;
    params.polyCount = w.pmesh->npolys;
    params.nvp = w.pmesh->nvp;
    params.detailMeshes = w.dmesh->meshes;
    params.detailVerts = w.dmesh->verts;
    params.detailVertsCount = w.dmesh->nverts;
    params.detailTris = w.dmesh->tris;
    params.detailTriCount = w.dmesh->ntris;
    // These three are world sizes from the settings, unlike cfg's fields, which count cells.
    params.walkableHeight = in.s->agent_height;
    params.walkableRadius = in.s->agent_radius;
    params.walkableClimb = in.s->max_climb;
    params.tileX = job.tx;
    params.tileY = job.ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, w.pmesh->bmin);
    rcVcopy(params.bmax, w.pmesh->bmax);
    // Polygon vertices are stored as cell counts from bmin, so lowering it moves them all. At a
    // cell height of 0.2 they drop by 0.1, and the detail points were dropped by 0.3 above.
    params.bmin[1] -= 0.5f * cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // Nearest-polygon lookups use this tree to avoid testing every polygon of a tile.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &job.data, &job.size)) {
        job.error = "could not build the tile data";
        return;
    }
    job.polys = w.pmesh->npolys;
}

// ---- the mesh cache
//
// A file per input: nav-<key>.bin, the key a hash of the triangles, their blocking marks and the
// settings that shape the mesh. It holds the mesh parameters and each tile's Detour data, closed
// by a checksum of everything before it; a file that fails any check is ignored (and replaced by
// the next bake).

constexpr char kNavCacheMagic[8] = {'S', 'P', 'N', 'A', 'V', 'C', 'H', '1'};
// The upper half is this file layout's own number, the lower half Detour's tile version; a change
// in either turns old files away. Raise the upper one whenever the layout or the way tiles are
// built changes.
constexpr uint32_t kNavCacheFormat = 1u << 16 | DT_NAVMESH_VERSION;
constexpr size_t kNavCacheMaxBytes = size_t(256) << 20;

// Hashes both the input, for the file name, and the file's bytes, for its checksum. The state
// carries over between calls, so their order matters. Changing the arithmetic makes every existing
// cache file unreadable.
struct NavHash {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001b3ull;
        }
    }
    // Eight bytes at a time with a strong mix: the geometry can be megabytes.
    void words(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            // Copied instead of read through a cast pointer, because the data need not be aligned
            // to eight bytes.
            std::memcpy(&w, b + i, 8);
            h = mix(h ^ mix(w));
        }
        // The tail goes in byte by byte: 20 bytes are two words and then four single bytes. Mixing
        // in the length afterwards marks where one array ends and the next begins.
        bytes(b + i, n - i);
        h = mix(h ^ n);
    }
    // Hashes the raw bytes, so T must have no padding, whose content could differ between equal
    // values.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    // Each step can be undone, so two different inputs never give the same output.
    static uint64_t mix(uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    }
};

// Every setting that shapes the mesh has to be listed here, otherwise changing it would bring back
// the mesh baked with the old value. The thread count and cache folder do not affect the result
// and are left out.
uint64_t nav_input_key(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                       const std::vector<uint8_t>& blocking, const NavBakeSettings& s) {
    NavHash k;
    k.value(kNavCacheFormat);
    k.words(vertices.data(), vertices.size() * sizeof(Vec3));
    k.words(indices.data(), indices.size() * sizeof(int));
    k.words(blocking.data(), blocking.size());
    for (float f : {s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.max_climb,
                    s.max_slope, s.min_region_size, s.merge_region_size, s.max_edge_length,
                    s.max_edge_error, s.detail_sample_distance, s.detail_sample_error})
        k.value(f);
    k.value(s.tile_size);
    // Layer masks only choose the triangles, which are hashed already.
    return k.h;
}

std::filesystem::path nav_cache_file(const std::string& folder, uint64_t key) {
    // The name needs 24 characters and a terminator. Padding the key with zeros to 16 digits keeps
    // it matching what nav_cache_name_kind expects.
    char name[32];
    std::snprintf(name, sizeof name, "nav-%016llx.bin", static_cast<unsigned long long>(key));
    return std::filesystem::path(folder) / name;
}

// A view of a tile's bytes, which stay owned by the bake's jobs.
struct NavCacheTile {
    const unsigned char* data;
    int size;
};

// Writes magic, format, key, parameters, polygon count and tile count, then each tile as its size
// and bytes, and the checksum last. Values are stored as they lie in memory, and parse_nav_cache
// must read them in this same order. Failure is only logged, because the bake already has its
// mesh.
void write_nav_cache(const std::string& folder, uint64_t key, const dtNavMeshParams& np, int polys,
                     const std::vector<NavCacheTile>& tiles) {
    namespace fs = std::filesystem;
    std::string out;
    auto put = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    put(kNavCacheMagic, sizeof kNavCacheMagic);
    put(&kNavCacheFormat, sizeof kNavCacheFormat);
    put(&key, sizeof key);
    put(&np, sizeof np);
    put(&polys, sizeof polys);
    const int count = int(tiles.size());
    put(&count, sizeof count);
    for (const NavCacheTile& t : tiles) {
        put(&t.size, sizeof t.size);
        put(t.data, size_t(t.size));
    }
    // Taken before the sum itself is appended, so it covers exactly the bytes that the reader
    // hashes.
    NavHash sum;
    sum.words(out.data(), out.size());
    put(&sum.h, sizeof sum.h);

    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = nav_cache_file(folder, key);
    // Written aside and renamed, so a reader never sees half a file.
    fs::path tmp = file;
    // The process id keeps two processes that bake the same input from writing into one temporary
    // file.
    tmp += ".tmp" + std::to_string(::getpid());
    {
        // A FIFO or folder put at that name is refused at once rather than waited on.
        std::string why;
        if (!write_regular_file(tmp.string(), std::string(out.data(), out.size()), why)) {
            // Clears away a partly written file, but leaves anything else that was found under
            // that name.
            if (fs::is_regular_file(tmp, ec)) fs::remove(tmp, ec);
            Log::warning(str("navigation cache: could not write ", file.string(), " (", why, ")"));
            return;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        Log::warning(str("navigation cache: could not write ", file.string()));
        return;
    }
    // Only a new file grows the folder, and this is a level start, not a frame.
    prune_nav_cache(folder);
}

// A mesh Detour could not set up must not go through its destructor, which walks a tile array
// that may not exist; only the object's own memory is given back then.
dtNavMesh* make_detour_mesh(const dtNavMeshParams& np) {
    dtNavMesh* nav = dtAllocNavMesh();
    if (!nav) return nullptr;
    if (dtStatusFailed(nav->init(&np))) {
        dtFree(nav);
        return nullptr;
    }
    return nav;
}

// No tolerance is applied: both sides come from plan_bake on the same input and are expected to
// agree exactly.
bool same_params(const dtNavMeshParams& a, const dtNavMeshParams& b) {
    return std::memcmp(a.orig, b.orig, sizeof a.orig) == 0 && a.tileWidth == b.tileWidth &&
           a.tileHeight == b.tileHeight && a.maxTiles == b.maxTiles && a.maxPolys == b.maxPolys;
}

// The mesh a cache file holds, or null with the reason in `why`. Every tile is checked whole
// before Detour sees it: Detour follows its counts and indices without looking.
std::unique_ptr<NavMesh::Impl> parse_nav_cache(std::string_view in, uint64_t key,
                                               const dtNavMeshParams& expected,
                                               const NavTileLimits& limits, std::string& why) {
    auto reject = [&](std::string reason) -> std::unique_ptr<NavMesh::Impl> {
        why = std::move(reason);
        return nullptr;
    };
    // Guarantees room for the magic and the checksum, so the subtractions below cannot wrap
    // around.
    if (in.size() < sizeof kNavCacheMagic + sizeof(uint64_t)) return reject("too short");
    uint64_t stored_sum;
    std::memcpy(&stored_sum, in.data() + in.size() - sizeof stored_sum, sizeof stored_sum);
    // A matching sum shows only that the bytes are as they were written, so every field is still
    // checked below.
    if (nav_cache_checksum(in.data(), in.size() - sizeof(uint64_t)) != stored_sum)
        return reject("damaged");
    size_t at = 0;
    const size_t end = in.size() - sizeof(uint64_t);
    // Reads the next n bytes or leaves everything untouched. Since `at` never passes `end`,
    // comparing with the remainder cannot overflow the way at + n could.
    auto get = [&](void* p, size_t n) {
        if (end - at < n) return false;
        std::memcpy(p, in.data() + at, n);
        at += n;
        return true;
    };
    char magic[sizeof kNavCacheMagic];
    uint32_t format = 0;
    uint64_t stored_key = 0;
    dtNavMeshParams np{};
    int polys = 0, count = 0;
    if (!get(magic, sizeof magic) || std::memcmp(magic, kNavCacheMagic, sizeof magic) != 0 ||
        !get(&format, sizeof format) || format != kNavCacheFormat)
        return reject("not a mesh of this version");
    if (!get(&stored_key, sizeof stored_key) || stored_key != key) return reject("other input");
    if (!get(&np, sizeof np)) return reject("mesh parameters cut short");
    // Must come before the mesh is created, because Detour sizes its tables from these numbers.
    if (std::string p = nav_params_problem(np); !p.empty()) return reject(p);
    // The parameters follow from the geometry and settings the key stands for.
    if (!same_params(np, expected)) return reject("mesh parameters differ from this input's");
    if (!get(&polys, sizeof polys) || polys <= 0) return reject(str("polygon count ", polys));
    if (!get(&count, sizeof count) || count < 1 || count > np.maxTiles)
        return reject(str("tile count ", count, " of ", np.maxTiles));

    auto impl = std::make_unique<NavMesh::Impl>();
    impl->nav = make_detour_mesh(np);
    if (!impl->nav) return reject("could not create the mesh");
    std::vector<std::pair<int, int>> cells;
    // Wide enough that adding up the counts of all tiles cannot overflow.
    int64_t tile_polys = 0;
    for (int i = 0; i < count; ++i) {
        const std::string tile = str("tile ", i, ": ");
        int n = 0;
        // The sign is tested before the cast, so a negative size cannot turn into a huge one. The
        // bound also means that the read into the new block below cannot fail.
        if (!get(&n, sizeof n) || n <= 0 || size_t(n) > end - at)
            return reject(str(tile, "size ", n, " of ", end - at, " bytes left"));
        // Detour keeps the bytes and reads them in place, so they get their own aligned block.
        auto* data = static_cast<unsigned char*>(dtAlloc(size_t(n), DT_ALLOC_PERM));
        if (!data) return reject(str(tile, "out of memory"));
        get(data, size_t(n));
        if (std::string p = nav_tile_problem(data, size_t(n), np, limits); !p.empty()) {
            dtFree(data);
            return reject(tile + p);
        }
        const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
        const std::pair cell(h->x, h->y);
        // Two tiles may not share a grid cell, since a mesh holds a single layer here.
        if (std::find(cells.begin(), cells.end(), cell) != cells.end()) {
            dtFree(data);
            return reject(str(tile, "position ", cell.first, ",", cell.second, " taken twice"));
        }
        cells.push_back(cell);
        tile_polys += h->polyCount;
        // From a successful call on, the mesh owns the block and frees it. Until then each way out
        // has to free it here, while tiles added earlier go with impl.
        if (dtStatusFailed(impl->nav->addTile(data, n, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return reject(str(tile, "refused by the mesh"));
        }
    }
    if (at != end) return reject(str(end - at, " bytes after the last tile"));
    if (tile_polys != polys)
        return reject(str("polygon count ", polys, " but the tiles hold ", tile_polys));
    impl->polys = polys;
    impl->from_cache = true;
    return impl;
}

// Sets up searching on a finished mesh. A search may visit at most 8192 nodes; past that Detour
// returns the best route found so far. Flag 1 is what build_tile gives to walkable polygons. On
// failure the query stays in m, whose destructor frees it.
bool make_query(NavMesh::Impl& m) {
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.nav, 8192))) return false;
    m.filter.setIncludeFlags(1);
    m.filter.setExcludeFlags(0);
    return true;
}

// Rounds up to a power of two: 5 gives 8, 8 stays 8, and 0 gives 1.
unsigned next_pow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds down: 8 and 9 both give 3, and 0 and 1 give 0. For the exact powers it is called with,
// that is the number of bits.
int ilog2(unsigned v) {
    int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

// The grid a bake uses and the mesh parameters it gives, from the geometry's bounds; the same
// for a cached mesh of the same input. Empty, or what makes the input unusable.
std::string plan_bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                      const NavBakeSettings& s, rcConfig& cfg, dtNavMeshParams& np,
                      NavTileLimits& limits, int& tw, int& th) {
    const int nv = int(vertices.size());
    if (indices.size() < 3 || nv == 0) return "no geometry";
    // Checked up front, since the bounds loop and Recast read vertices through these indices
    // without looking.
    for (int i : indices)
        if (i < 0 || i >= nv) return "triangle index out of range";
    // Written as negated comparisons so that a value that is not a number is refused as well.
    if (!(s.cell_size > 0) || !(s.cell_height > 0) || !(s.agent_height > 0) ||
        !(s.agent_radius >= 0) || s.tile_size < 16)
        return "cell sizes and agent height must be positive, tiles >= 16 cells";
    cfg = rcConfig{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.max_slope;
    // Each size is rounded to the stricter side. At a cell height of 0.2, a height of 1.7 needs 9
    // cells and a climb of 0.5 allows 2; at a cell size of 0.3, a radius of 0.5 takes 2 cells.
    cfg.walkableHeight = int(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.max_climb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = int(s.max_edge_length / cfg.cs);
    cfg.maxSimplificationError = s.max_edge_error;
    // The settings give the side of a square in cells, while Recast wants its area: 8 becomes 64
    // cells.
    cfg.minRegionArea = int(s.min_region_size * s.min_region_size);
    cfg.mergeRegionArea = int(s.merge_region_size * s.merge_region_size);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Zero turns off sampling inside polygons. Otherwise the setting counts cells: 6 at a cell
    // size of 0.3 samples every 1.8.
    cfg.detailSampleDist = s.detail_sample_distance < 0.9f ? 0 : cfg.cs * s.detail_sample_distance;
    cfg.detailSampleMaxError = cfg.ch * s.detail_sample_error;
    cfg.tileSize = s.tile_size;
    // The erosion radius plus three spare cells, so that what happens at the widened tile's rim
    // does not reach the part that is kept.
    cfg.borderSize = cfg.walkableRadius + 3;
    rcCalcBounds(&vertices[0].x, nv, cfg.bmin, cfg.bmax);
    cfg.bmin[1] -= 0.5f * cfg.ch;
    // Leaves headroom above the highest surface, so an agent standing there still fits within the
    // bounds.
    cfg.bmax[1] += s.agent_height;
    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    // Multiplied as doubles, because the product of two large ints could overflow before being
    // compared.
    if (double(gw) * gh > 1.0e8) return str("area too large for cell size ", cfg.cs);
    // Rounds up so that a partly used tile is still counted: 200 cells in tiles of 64 make 4.
    tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
    th = (gh + cfg.tileSize - 1) / cfg.tileSize;
    // Tiles and polygons share kNavIdBits. A grid of 5 by 3 rounds up to 16 tiles, or 4 bits,
    // which leaves 18 bits, or 262144 polygons for each tile.
    const int tile_bits = std::min(ilog2(next_pow2(unsigned(tw * th))), kNavMaxTileBits);
    // This can only be true when the minimum above cut the bits down to kNavMaxTileBits.
    if (tw * th > (1 << tile_bits)) return "too many tiles; use a larger cell or tile size";
    np = dtNavMeshParams{};
    rcVcopy(np.orig, cfg.bmin);
    np.tileWidth = float(cfg.tileSize) * cfg.cs;
    np.tileHeight = float(cfg.tileSize) * cfg.cs;
    np.maxTiles = 1 << tile_bits;
    np.maxPolys = 1 << (kNavIdBits - tile_bits);
    // A tile's heights run from half a cell below its floor (the grid's own half cell lower
    // still) to the clearance above the compact heightfield's top; detail points sit up to a
    // cell and a half lower.
    limits.ymin = cfg.bmin[1] - cfg.ch;
    limits.ymax = cfg.bmax[1] + float(cfg.walkableHeight) * cfg.ch;
    limits.pad = 2 * cfg.ch + 0.01f * np.tileWidth;
    return {};
}

// The cached mesh for this input, or null when there is none or it fails a check.
std::unique_ptr<NavMesh::Impl> read_nav_cache(const std::string& folder, uint64_t key,
                                              const dtNavMeshParams& expected,
                                              const NavTileLimits& limits) {
    namespace fs = std::filesystem;
    const fs::path file = nav_cache_file(folder, key);
    std::error_code ec;
    // A missing file is the usual case on a first bake, so it ends quietly; problems with a file
    // that exists are logged below.
    const auto size = fs::file_size(file, ec);
    if (ec) return nullptr;  // not cached yet
    std::string why;
    std::unique_ptr<NavMesh::Impl> impl;
    if (size > kNavCacheMaxBytes) {
        why = "too large";
    } else {
        std::string in;
        if (!read_regular_file(file.string(), kNavCacheMaxBytes, in, why))
            why = "unreadable: " + why;
        else
            impl = parse_nav_cache(in, key, expected, limits, why);
    }
    if (impl && !make_query(*impl)) {
        impl.reset();
        why = "could not create the query";
    }
    if (!impl) {
        Log::warning(
            str("navigation cache: ", file.string(), " ignored, baking again (", why, ")"));
        return nullptr;
    }
    // The file's time is its last use, which pruning goes by.
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    return impl;
}

}  // namespace

// Has to hash exactly as write_nav_cache does for its closing sum, or no file would pass.
uint64_t nav_cache_checksum(const void* data, size_t size) {
    NavHash sum;
    sum.words(data, size);
    return sum.h;
}

// Goes through the same planning, parsing and query setup as a bake that finds a cached file, but
// touches no file and logs nothing. Unusable geometry or settings are reported through `why` too,
// which may be null.
std::shared_ptr<NavMesh> load_nav_cache(std::string_view bytes, const std::vector<Vec3>& vertices,
                                        const std::vector<int>& indices,
                                        const std::vector<uint8_t>& blocking_only,
                                        const NavBakeSettings& settings, std::string* why) {
    std::string reason;
    rcConfig cfg;
    dtNavMeshParams np;
    NavTileLimits limits;
    int tw = 0, th = 0;
    std::unique_ptr<NavMesh::Impl> impl;
    reason = plan_bake(vertices, indices, settings, cfg, np, limits, tw, th);
    if (reason.empty())
        impl = parse_nav_cache(bytes, nav_input_key(vertices, indices, blocking_only, settings), np,
                               limits, reason);
    if (impl && !make_query(*impl)) {
        impl.reset();
        reason = "could not create the query";
    }
    if (!impl) {
        if (why) *why = reason;
        return nullptr;
    }
    impl->settings = settings;
    return std::shared_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

std::shared_ptr<NavMesh> NavMesh::bake_triangles(const std::vector<Vec3>& vertices,
                                                 const std::vector<int>& indices,
                                                 const std::vector<uint8_t>& blocking_only,
                                                 const NavBakeSettings& s) {
    // Vertex arrays are passed to Recast as one run of floats, which needs Vec3 to be three packed
    // floats.
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    BakeInput in;
    // A reference into `in`, so what plan_bake fills in here is what the workers later copy for
    // their tiles.
    rcConfig& cfg = in.base;
    dtNavMeshParams np;
    NavTileLimits limits;
    int tw = 0, th = 0;
    if (std::string e = plan_bake(vertices, indices, s, cfg, np, limits, tw, th); !e.empty()) {
        Log::error(str("navigation bake: ", e));
        return nullptr;
    }
    const int nt = int(indices.size() / 3);
    const int nv = int(vertices.size());
    // A key of 0 means no caching, both for reading here and for writing after the tiles are
    // built.
    const uint64_t key =
        s.cache_folder.empty() ? 0 : nav_input_key(vertices, indices, blocking_only, s);
    if (key) {
        if (auto cached = read_nav_cache(s.cache_folder, key, np, limits)) {
            // The file does not hold the settings themselves, so they are taken from this call.
            cached->settings = s;
            return std::shared_ptr<NavMesh>(new NavMesh(std::move(cached)));
        }
    }
    in.verts = &vertices[0].x;
    in.nv = nv;
    in.indices = &indices;
    in.s = &s;
    // Zero is Recast's area for unwalkable. The marking step only raises triangles that are flat
    // enough and leaves the others as they are.
    in.areas.assign(size_t(nt), 0);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts, nv, indices.data(), nt,
                            in.areas.data());
    // Has to follow the slope marking, which would otherwise make flat obstacle tops walkable
    // again. The list may be shorter than the triangles or empty; those without an entry do not
    // block.
    for (int i = 0; i < nt && size_t(i) < blocking_only.size(); ++i)
        if (blocking_only[size_t(i)]) in.areas[size_t(i)] = RC_NULL_AREA;
    in.tri_min_x.resize(size_t(nt));
    in.tri_max_x.resize(size_t(nt));
    in.tri_min_z.resize(size_t(nt));
    in.tri_max_z.resize(size_t(nt));
    for (size_t t = 0; t < size_t(nt); ++t) {
        const Vec3& a = vertices[size_t(indices[t * 3])];
        const Vec3& b = vertices[size_t(indices[t * 3 + 1])];
        const Vec3& c = vertices[size_t(indices[t * 3 + 2])];
        in.tri_min_x[t] = std::min({a.x, b.x, c.x});
        in.tri_max_x[t] = std::max({a.x, b.x, c.x});
        in.tri_min_z[t] = std::min({a.z, b.z, c.z});
        in.tri_max_z[t] = std::max({a.z, b.z, c.z});
    }

    // Tiles are independent: build them on several threads, then join them into one mesh.
    std::vector<TileJob> jobs;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            TileJob j;
            j.tx = x;
            j.ty = y;
            jobs.push_back(j);
        }
    // Each index is handed out once, so no two threads work on the same job, and the jobs vector
    // must not grow while they run.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) build_tile(in, jobs[i]);
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp raises that to 1.
    unsigned threads = s.threads > 0 ? unsigned(s.threads)
                                     : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    threads = std::min<unsigned>(threads, unsigned(jobs.size()));
#ifdef __EMSCRIPTEN__
    threads = 1;  // the page has one thread
#endif
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread does a share of the work itself.
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    // All threads must be finished before the jobs are read below and before `in` and `jobs` go
    // out of scope.
    for (auto& t : pool) t.join();

    auto impl = std::make_unique<Impl>();
    impl->settings = s;
    const char* error = nullptr;
    // Reports the first failure in tile order, so the message does not depend on which thread
    // finished first.
    for (auto& j : jobs)
        if (j.error && !error) error = j.error;
    if (!error && !(impl->nav = make_detour_mesh(np))) error = "could not create the mesh";
    if (key && !error) {
        // Before the tiles go to the mesh, which links them in place.
        std::vector<NavCacheTile> tiles;
        int polys = 0;
        for (auto& j : jobs)
            if (j.data) {
                tiles.push_back({j.data, j.size});
                polys += j.polys;
            }
        // A result with no polygons is not stored; the bake fails on it below, and the reader
        // would refuse it.
        if (polys > 0) write_nav_cache(s.cache_folder, key, np, polys, tiles);
    }
    // Goes on after an error, because each remaining block must still be freed. A tile that was
    // accepted belongs to the mesh.
    for (auto& j : jobs) {
        if (!j.data) continue;
        if (error ||
            dtStatusFailed(impl->nav->addTile(j.data, j.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(j.data);
            if (!error) error = "could not add a tile";
            continue;
        }
        impl->polys += j.polys;
    }
    if (error) {
        Log::error(str("navigation bake: ", error));
        return nullptr;
    }
    if (impl->polys == 0) {
        Log::error("navigation bake: nothing walkable");
        return nullptr;
    }
    if (!make_query(*impl)) {
        Log::error("navigation bake: could not create the query");
        return nullptr;
    }
    return std::shared_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

// Returns true for partial routes too, so callers that need to arrive must look at the status. The
// result is cleared first, so each failure leaves no corners and an Invalid status. Both ends are
// moved to the mesh before searching.
bool NavMesh::find_path(const Vec3& a, const Vec3& b, NavPath& out) const {
    out.corners.clear();
    out.status = NavPathStatus::Invalid;
    const Impl& m = *impl_;
    dtPolyRef ra = 0, rb = 0;
    Vec3 pa, pb;
    if (!m.nearest(a, kSnapExtents, &ra, &pa) || !m.nearest(b, kSnapExtents, &rb, &pb))
        return false;
    // Scratch space reused between queries: zeroing it afresh each time cost more than the
    // search itself on short paths.
    thread_local std::vector<dtPolyRef> polys(kMaxPathPolys);
    thread_local std::vector<float> pts(size_t(kMaxCorners) * 3);
    int count = 0;
    dtStatus st =
        m.query->findPath(ra, rb, &pa.x, &pb.x, &m.filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    Vec3 end = pb;
    // When the goal cannot be reached, Detour still succeeds with a route to the polygon it found
    // closest, so the last polygon tells the two cases apart.
    bool partial = polys[size_t(count - 1)] != rb;
    if (partial) {  // head for the reachable point closest to the goal
        float c[3];
        bool over = false;
        if (dtStatusSucceed(m.query->closestPointOnPoly(polys[size_t(count - 1)], &pb.x, c, &over)))
            end = Vec3(c[0], c[1], c[2]);
    }
    int npts = 0;
    // Pulls the chain of polygons tight into the corners of the shortest line through them,
    // beginning at the snapped start.
    st = m.query->findStraightPath(&pa.x, &end.x, polys.data(), count, pts.data(), nullptr, nullptr,
                                   &npts, kMaxCorners);
    if (dtStatusFailed(st) || npts == 0) return false;
    for (int i = 0; i < npts; ++i)
        out.corners.emplace_back(pts[size_t(i) * 3], pts[size_t(i) * 3 + 1],
                                 pts[size_t(i) * 3 + 2]);
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

// The distance counts in all directions, height included. `out` may be null and is left alone on
// failure. The negated test also refuses a distance that is not a number.
bool NavMesh::sample_position(const Vec3& p, float max_distance, Vec3* out) const {
    if (!(max_distance >= 0)) return false;
    float ext[3] = {max_distance, max_distance, max_distance};
    dtPolyRef ref = 0;
    Vec3 pt;
    if (!impl_->nearest(p, ext, &ref, &pt)) return false;
    // The search box reaches further at its corners than the distance allows: with a limit of 1, a
    // point off by 0.9 in both x and z lies about 1.27 away and is refused.
    if (glm::length(pt - p) > max_distance) return false;
    if (out) *out = pt;
    return true;
}

// Returns true when the way is blocked, and false when b is reached. A start off the mesh or a
// failed query counts as blocked at the start, so a caller never takes it for a clear line.
bool NavMesh::raycast(const Vec3& a, const Vec3& b, Vec3* hit) const {
    const Impl& m = *impl_;
    dtPolyRef ra = 0;
    Vec3 pa;
    if (!m.nearest(a, kSnapExtents, &ra, &pa)) {
        if (hit) *hit = a;
        return true;
    }
    float t = 0, n[3];
    dtPolyRef path[256];
    int count = 0;
    if (dtStatusFailed(m.query->raycast(ra, &pa.x, &b.x, &m.filter, &t, n, path, &count, 256))) {
        if (hit) *hit = pa;
        return true;
    }
    if (t > 1.0f) return false;  // FLT_MAX: reached b
    // t is the fraction of the way from the snapped start: 0.25 between x = 0 and x = 8 stops at
    // 2. The height comes from the straight line, not from the mesh surface.
    if (hit) *hit = pa + (b - pa) * t;
    return true;
}

// ---------------------------------------------------------------- facade

namespace {
NavigationWorld& nav_world() {
    return Engine::current().subsystem<NavigationWorld>();
}
}  // namespace

// Fills in the configured cache folder when the settings name none. A failed bake returns null and
// also replaces the current mesh with null, so queries then find nothing instead of using an
// outdated mesh.
std::shared_ptr<NavMesh> Navigation::bake(Scene& scene, const NavBakeSettings& settings) {
    NavBakeSettings s = settings;
    if (s.cache_folder.empty()) s.cache_folder = Engine::current().config().nav_cache_folder;
    auto m = NavMesh::bake(scene, s);
    nav_world().mesh = m;
    return m;
}
// The pointer is borrowed: it may dangle after the next bake, set_mesh or clear unless the caller
// holds the mesh in a shared pointer. Null means no engine, no navigation subsystem or no mesh.
NavMesh* Navigation::mesh() {
    if (!Engine::has_current()) return nullptr;
    auto* w = Engine::current().find_subsystem<NavigationWorld>();
    return w ? w->mesh.get() : nullptr;
}
void Navigation::set_mesh(std::shared_ptr<NavMesh> mesh) {
    nav_world().mesh = std::move(mesh);
}
void Navigation::clear() {
    nav_world().mesh.reset();
}
// Without a mesh the result is reset just as a failed search would leave it, so old corners cannot
// be mistaken for a new path.
bool Navigation::find_path(const Vec3& a, const Vec3& b, NavPath& out) {
    NavMesh* m = mesh();
    if (!m) {
        out.corners.clear();
        out.status = NavPathStatus::Invalid;
        return false;
    }
    return m->find_path(a, b, out);
}
// `out` stays as it was when there is no mesh.
bool Navigation::sample_position(const Vec3& p, float max_distance, Vec3* out) {
    NavMesh* m = mesh();
    return m && m->sample_position(p, max_distance, out);
}

}  // namespace eng
