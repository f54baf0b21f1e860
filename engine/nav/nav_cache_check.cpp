#include "engine/nav/nav_cache_check.h"

#include <DetourNavMesh.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/core/log.h"

namespace eng {

namespace {

bool all_finite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

size_t align4(uint64_t n) {
    return size_t((n + 3) & ~uint64_t(3));
}

int id_bits(int v) {
    int bits = 0;
    while ((int64_t(1) << bits) < v) ++bits;
    return bits;
}

// A detail triangle's edge flags, two bits an edge; the low one marks an edge on the outline.
constexpr unsigned kOutlineEdges = 1u | 1u << 2 | 1u << 4;

bool is_portal_side(unsigned dir) {
    return dir == 0 || dir == 2 || dir == 4 || dir == 6;
}

}  // namespace

std::string nav_params_problem(const dtNavMeshParams& np) {
    if (!all_finite(np.orig, 3)) return "mesh origin is not a number";
    if (!std::isfinite(np.tileWidth) || !(np.tileWidth > 0) || !std::isfinite(np.tileHeight) ||
        !(np.tileHeight > 0))
        return str("tile size ", np.tileWidth, " x ", np.tileHeight);
    if (np.maxTiles < 1 || np.maxTiles > (1 << kNavMaxTileBits))
        return str("maxTiles ", np.maxTiles);
    if (np.maxPolys < 1 || np.maxPolys > (1 << kNavIdBits)) return str("maxPolys ", np.maxPolys);
    if (id_bits(np.maxTiles) + id_bits(np.maxPolys) > kNavIdBits)
        return str("maxTiles ", np.maxTiles, " and maxPolys ", np.maxPolys,
                   " do not fit a polygon id");
    return {};
}

std::string nav_tile_problem(const unsigned char* data, size_t size, const dtNavMeshParams& np,
                             const NavTileLimits& limits) {
    if (size < sizeof(dtMeshHeader)) return str("shorter than its header (", size, " bytes)");
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "magic";
    if (h.version != DT_NAVMESH_VERSION) return str("version ", h.version);

    // The counts lay out the sections that follow the header; each must end inside the tile.
    struct Section {
        const char* name;
        int count;
        size_t item;
    };
    const Section sections[] = {
        {"vertCount", h.vertCount, sizeof(float) * 3},
        {"polyCount", h.polyCount, sizeof(dtPoly)},
        {"maxLinkCount", h.maxLinkCount, sizeof(dtLink)},
        {"detailMeshCount", h.detailMeshCount, sizeof(dtPolyDetail)},
        {"detailVertCount", h.detailVertCount, sizeof(float) * 3},
        {"detailTriCount", h.detailTriCount, 4},
        {"bvNodeCount", h.bvNodeCount, sizeof(dtBVNode)},
        {"offMeshConCount", h.offMeshConCount, sizeof(dtOffMeshConnection)},
    };
    size_t offset[std::size(sections)];
    size_t at = align4(sizeof(dtMeshHeader));
    for (size_t i = 0; i < std::size(sections); ++i) {
        const Section& s = sections[i];
        if (s.count < 0) return str(s.name, " ", s.count);
        const size_t bytes = align4(uint64_t(s.count) * s.item);
        if (bytes > size - at)
            return str(s.name, " ", s.count, " runs past the end of the tile (", size, " bytes)");
        offset[i] = at;
        at += bytes;
    }
    if (at != size) return str(size - at, " bytes after the last section");

    // Which polygons are ground and which are off-mesh connections, and their limits.
    if (h.polyCount == 0) return "polyCount 0";
    if (h.polyCount > np.maxPolys)
        return str("polyCount ", h.polyCount, " above maxPolys ", np.maxPolys);
    if (h.vertCount > 0xffff) return str("vertCount ", h.vertCount, " above 16-bit indices");
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount)
        return str("offMeshBase ", h.offMeshBase, " of ", h.polyCount, " polygons");
    if (h.offMeshConCount != h.polyCount - h.offMeshBase)
        return str("offMeshConCount ", h.offMeshConCount, " for ", h.polyCount - h.offMeshBase,
                   " off-mesh polygons");
    if (h.detailMeshCount != h.offMeshBase)
        return str("detailMeshCount ", h.detailMeshCount, " for ", h.offMeshBase,
                   " ground polygons");

    // Where the tile sits: its cell of the grid, and bounds inside that cell.
    if (h.layer != 0) return str("layer ", h.layer);
    if (h.x < 0 || h.y < 0 || h.x >= np.maxTiles || h.y >= np.maxTiles)
        return str("tile position ", h.x, ",", h.y);
    if (!all_finite(h.bmin, 3) || !all_finite(h.bmax, 3)) return "bounds are not numbers";
    for (int a = 0; a < 3; ++a)
        if (h.bmin[a] > h.bmax[a]) return "bounds are inside out";
    {
        const double cell[2] = {np.tileWidth, np.tileHeight};
        const int index[2] = {h.x, h.y};
        for (int k = 0; k < 2; ++k) {
            const int a = k * 2;  // x, then z
            const double lo = double(np.orig[a]) + double(index[k]) * cell[k];
            const double slack = 0.01 * cell[k];
            if (h.bmin[a] < lo - slack || h.bmax[a] > lo + cell[k] + slack)
                return str("bounds lie outside tile ", h.x, ",", h.y);
        }
        if (h.bmin[1] < limits.ymin - limits.pad || h.bmax[1] > limits.ymax + limits.pad)
            return str("bounds lie outside the heights ", limits.ymin, " to ", limits.ymax);
    }
    if (!std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb) || h.walkableHeight < 0 || h.walkableRadius < 0 ||
        h.walkableClimb < 0)
        return "agent sizes";
    // Queries quantise positions inside the bounds to 16 bits with this factor.
    if (!std::isfinite(h.bvQuantFactor) || !(h.bvQuantFactor > 0)) return "bvQuantFactor";
    for (int a = 0; a < 3; ++a)
        if (double(h.bvQuantFactor) * (double(h.bmax[a]) - double(h.bmin[a])) + 1 >= 65535.0)
            return "bvQuantFactor too large for the bounds";

    const auto* verts = reinterpret_cast<const float*>(data + offset[0]);
    const auto* polys = reinterpret_cast<const dtPoly*>(data + offset[1]);
    const auto* details = reinterpret_cast<const dtPolyDetail*>(data + offset[3]);
    const auto* detail_verts = reinterpret_cast<const float*>(data + offset[4]);
    const auto* detail_tris = data + offset[5];
    const auto* nodes = reinterpret_cast<const dtBVNode*>(data + offset[6]);
    const auto* cons = reinterpret_cast<const dtOffMeshConnection*>(data + offset[7]);

    // Distances from a query point to these must stay finite; Detour's nearest-edge search
    // has no answer when none is.
    auto inside = [&](const float* v, int n) {
        for (int i = 0; i < n; ++i)
            for (int a = 0; a < 3; ++a) {
                const float c = v[i * 3 + a];
                if (!(c >= h.bmin[a] - limits.pad && c <= h.bmax[a] + limits.pad)) return i;
            }
        return -1;
    };
    if (int i = inside(verts, h.vertCount); i >= 0) return str("vertex ", i, " outside the bounds");
    if (int i = inside(detail_verts, h.detailVertCount); i >= 0)
        return str("detail vertex ", i, " outside the bounds");

    uint64_t edges = 0, portals = 0;
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        const bool off_mesh = i >= h.offMeshBase;
        if (p.getType() != (off_mesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
            return str("polygon ", i, " type ", int(p.getType()));
        const int nv = p.vertCount;
        if (off_mesh ? nv != 2 : (nv < 3 || nv > DT_VERTS_PER_POLYGON))
            return str("polygon ", i, " vertCount ", nv);
        for (int j = 0; j < nv; ++j)
            if (p.verts[j] >= h.vertCount)
                return str("polygon ", i, " vertex index ", p.verts[j], " of ", h.vertCount);
        if (off_mesh) continue;
        edges += unsigned(nv);
        for (int j = 0; j < nv; ++j) {
            const unsigned nei = p.neis[j];
            if (nei & DT_EXT_LINK) {
                if (!is_portal_side(nei & ~unsigned(DT_EXT_LINK)))
                    return str("polygon ", i, " edge ", j, " side ", nei & ~unsigned(DT_EXT_LINK));
                ++portals;
            } else if (int(nei) > h.offMeshBase) {
                return str("polygon ", i, " neighbour ", nei, " of ", h.offMeshBase);
            }
        }
    }
    // The shape of the ground: walks across the mesh step from polygon to polygon through
    // shared edges and portals, and only end when each step goes forward. So every polygon is
    // convex (wound as the builder winds them), an inner edge is shared with the neighbour it
    // names, edge for edge, and a portal lies on the side of the tile it opens to.
    const float along = 1e-4f * np.tileWidth;
    auto vertex = [&](unsigned v) { return verts + size_t(v) * 3; };
    for (int i = 0; i < h.offMeshBase; ++i) {
        const dtPoly& p = polys[i];
        const int nv = p.vertCount;
        for (int j = 0; j < nv; ++j) {
            const float* a = vertex(p.verts[j]);
            const float* b = vertex(p.verts[(j + 1) % nv]);
            const float* c = vertex(p.verts[(j + 2) % nv]);
            const double ux = double(b[0]) - a[0], uz = double(b[2]) - a[2];
            const double vx = double(c[0]) - b[0], vz = double(c[2]) - b[2];
            const double turn = ux * vz - uz * vx;
            if (turn > 1e-5 * std::hypot(ux, uz) * std::hypot(vx, vz))
                return str("polygon ", i, " is not convex at corner ", (j + 1) % nv);
        }
        for (int j = 0; j < nv; ++j) {
            const unsigned nei = p.neis[j];
            const unsigned va = p.verts[j], vb = p.verts[(j + 1) % nv];
            if (nei & DT_EXT_LINK) {
                const unsigned side = nei & ~unsigned(DT_EXT_LINK);
                const int axis = side == 0 || side == 4 ? 0 : 2;
                const float edge = side == 0 || side == 2 ? h.bmax[axis] : h.bmin[axis];
                if (std::fabs(vertex(va)[axis] - edge) > along ||
                    std::fabs(vertex(vb)[axis] - edge) > along)
                    return str("polygon ", i, " edge ", j, " is a portal off the tile's side");
            } else if (nei) {
                const dtPoly& q = polys[nei - 1];
                bool back = false;
                for (int m = 0; m < q.vertCount && !back; ++m)
                    back = q.verts[m] == vb && q.verts[(m + 1) % q.vertCount] == va &&
                           q.neis[m] == unsigned(i + 1);
                if (!back)
                    return str("polygon ", i, " edge ", j, " is not shared by neighbour ", nei - 1);
            }
        }
    }

    // Every edge may link inside the tile, every portal to two polygons across it.
    if (uint64_t(h.maxLinkCount) < edges + 2 * portals)
        return str("maxLinkCount ", h.maxLinkCount, " for ", edges + 2 * portals, " links");

    for (int i = 0; i < h.detailMeshCount; ++i) {
        const dtPolyDetail& d = details[i];
        if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount))
            return str("detail mesh ", i, " vertices ", d.vertBase, "+", int(d.vertCount), " of ",
                       h.detailVertCount);
        if (uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount))
            return str("detail mesh ", i, " triangles ", d.triBase, "+", int(d.triCount), " of ",
                       h.detailTriCount);
        // A corner below the polygon's vertex count is a polygon vertex, the rest detail ones.
        // Some triangle must have an edge on the polygon's outline: the nearest point of a
        // polygon is looked for along those edges, and Detour takes it that there is one.
        const int nv = polys[i].vertCount;
        bool outline = false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = detail_tris + (size_t(d.triBase) + t) * 4;
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= nv && tri[k] - nv >= d.vertCount)
                    return str("detail mesh ", i, " triangle ", t, " corner ", int(tri[k]));
            outline = outline || (tri[3] & kOutlineEdges) != 0;
        }
        if (!outline) return str("detail mesh ", i, " has no triangle on the polygon's outline");
    }

    // Leaves name ground polygons; other nodes skip forward past their subtree.
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const int v = nodes[i].i;
        if (v >= 0 ? v >= h.offMeshBase
                   : (v == INT_MIN || int64_t(i) - int64_t(v) > int64_t(h.bvNodeCount)))
            return str("bv node ", i, " index ", v);
    }

    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& c = cons[i];
        if (c.poly != h.offMeshBase + i) return str("off-mesh connection ", i, " polygon ", c.poly);
        if (!std::isfinite(c.rad) || c.rad < 0)
            return str("off-mesh connection ", i, " radius ", c.rad);
        // It starts in this tile and may end in a neighbouring one; both ends are looked up
        // on the ground there, as a query point would be.
        const float reach[3] = {np.tileWidth, 0, np.tileHeight};
        for (int e = 0; e < 2; ++e)
            for (int a = 0; a < 3; ++a) {
                const float v = c.pos[e * 3 + a];
                const float lo = a == 1 ? limits.ymin : h.bmin[a] - (e ? reach[a] : 0);
                const float hi = a == 1 ? limits.ymax : h.bmax[a] + (e ? reach[a] : 0);
                if (!(v >= lo - limits.pad && v <= hi + limits.pad))
                    return str("off-mesh connection ", i, (e ? " end" : " start"),
                               " outside its reach");
            }
        if (c.side != 0xff && c.side > 7)
            return str("off-mesh connection ", i, " side ", int(c.side));
    }
    return {};
}

}  // namespace eng
