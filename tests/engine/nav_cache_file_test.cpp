// Cache files made from a real bake, each changed in one thing Detour would take on trust and
// sealed again with a good checksum (anyone can recompute it). Every one must be refused with
// the broken field named, and the level must get its mesh from a fresh bake.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "support/harness.h"
#include "support/temp_path.h"

using namespace eng;

namespace {

namespace fs = std::filesystem;

// A tile in Detour's layout, section by section; the header's counts are written as they are,
// whatever the sections hold, so a case can make them disagree.
struct Tile {
    // Zeroed until parse fills it; writing a tile never brings its counts into line with the
    // vectors below.
    dtMeshHeader h{};
    std::vector<float> verts;
    std::vector<dtPoly> polys;
    std::vector<dtLink> links;
    std::vector<dtPolyDetail> details;
    std::vector<float> detail_verts;
    std::vector<unsigned char> detail_tris;
    std::vector<dtBVNode> nodes;
    std::vector<dtOffMeshConnection> cons;
    // Extra bytes written after the last section; parse leaves it empty, and a case fills it to
    // make the tile longer than its counts explain.
    std::string tail;
};

// Takes a cache file apart into fields a case can change, and puts it together again. The checksum
// at the end is not kept: bytes() works out a new one, so a changed file still passes that test
// and reaches the checks on its contents.
struct CacheFile {
    std::string head;  // magic, format, key
    dtNavMeshParams np{};
    // Polygons of the tiles added up. A case that adds a polygon raises this as well, or the total
    // would be wrong too.
    int polys = 0;
    // Written as it stands rather than from tiles.size(), so the two can be made to differ.
    int count = 0;
    std::vector<Tile> tiles;

    // Copies n items from offset `at` and moves it on. Nothing is checked against the end of the
    // string, so the counts must be true, as they are in a file from a real bake. With n = 0 the
    // pointer of an empty vector may be null, and memcpy is skipped.
    template <class T>
    static void take(const std::string& b, size_t& at, T* out, size_t n) {
        if (n) std::memcpy(static_cast<void*>(out), b.data() + at, n * sizeof(T));
        at += n * sizeof(T);
    }
    template <class T>
    static void take(const std::string& b, size_t& at, std::vector<T>& out, int n) {
        out.resize(size_t(n));
        take(b, at, out.data(), out.size());
    }
    // Reads the sections in the order bytes() writes them; the two must be changed together.
    // Reading stops before the checksum.
    static CacheFile parse(const std::string& b) {
        CacheFile f;
        size_t at = 20;
        f.head = b.substr(0, at);
        take(b, at, &f.np, 1);
        take(b, at, &f.polys, 1);
        take(b, at, &f.count, 1);
        for (int i = 0; i < f.count; ++i) {
            int n = 0;
            take(b, at, &n, 1);
            // The size stored before a tile does not count its own four bytes, so measuring starts
            // after it.
            const size_t start = at;
            Tile t;
            take(b, at, &t.h, 1);
            // Vertices are three floats, while a detail triangle below is four bytes: three
            // corners and its edge flags.
            take(b, at, t.verts, t.h.vertCount * 3);
            take(b, at, t.polys, t.h.polyCount);
            take(b, at, t.links, t.h.maxLinkCount);
            take(b, at, t.details, t.h.detailMeshCount);
            take(b, at, t.detail_verts, t.h.detailVertCount * 3);
            take(b, at, t.detail_tris, t.h.detailTriCount * 4);
            take(b, at, t.nodes, t.h.bvNodeCount);
            take(b, at, t.cons, t.h.offMeshConCount);
            // If the sections do not add up to the stored size, the layout here no longer matches
            // the one the engine writes.
            EXPECT_EQ(at - start, size_t(n)) << "tile " << i;
            f.tiles.push_back(std::move(t));
        }
        return f;
    }
    template <class T>
    static void put(std::string& out, const T* p, size_t n) {
        if (n) out.append(reinterpret_cast<const char*>(p), n * sizeof(T));
    }
    // Each tile is built apart first, because its size goes in front of it. That size comes from
    // the bytes really written, so a spoilt header count disagrees with the sections and not with
    // the size: with vertCount raised to 1 << 24, the tile is still as long as it was.
    std::string bytes() const {
        std::string out = head;
        put(out, &np, 1);
        put(out, &polys, 1);
        put(out, &count, 1);
        for (const Tile& t : tiles) {
            std::string d;
            put(d, &t.h, 1);
            put(d, t.verts.data(), t.verts.size());
            put(d, t.polys.data(), t.polys.size());
            put(d, t.links.data(), t.links.size());
            put(d, t.details.data(), t.details.size());
            put(d, t.detail_verts.data(), t.detail_verts.size());
            put(d, t.detail_tris.data(), t.detail_tris.size());
            put(d, t.nodes.data(), t.nodes.size());
            put(d, t.cons.data(), t.cons.size());
            d += t.tail;
            const int n = int(d.size());
            put(out, &n, 1);
            out += d;
        }
        return sealed(out);
    }
    // The sum covers everything before it and goes last, as eight bytes.
    static std::string sealed(std::string body) {
        const uint64_t sum = nav_cache_checksum(body.data(), body.size());
        put(body, &sum, 1);
        return body;
    }
};

// The first node of tile 0 whose index is a leaf (or not), for the tree cases.
dtBVNode& first_node(Tile& t, bool leaf) {
    // A tree node with i >= 0 is a leaf holding a polygon index; a negative i tells how far to
    // skip when the node's box is missed. The reference lets a case change the node in place.
    for (dtBVNode& n : t.nodes)
        if ((n.i >= 0) == leaf) return n;
    ADD_FAILURE() << "no such node";
    return t.nodes.at(0);
}

// Tile 0 gains an off-mesh connection polygon and its record, made as the builder makes them.
void add_connection(Tile& t) {
    // The counts are read as they were before the additions and raised at the end: with 10
    // vertices, the new corners are 10 and 11. The caller must add 1 to CacheFile::polys, which
    // this function cannot reach.
    dtPoly p{};
    p.vertCount = 2;
    p.verts[0] = static_cast<unsigned short>(t.h.vertCount);
    p.verts[1] = static_cast<unsigned short>(t.h.vertCount + 1);
    p.setType(DT_POLYTYPE_OFFMESH_CONNECTION);
    t.polys.push_back(p);
    t.verts.insert(t.verts.end(), t.verts.begin(), t.verts.begin() + 6);
    dtOffMeshConnection c{};
    // The two ends are the tile's first two vertices, so they lie within its bounds.
    for (int k = 0; k < 6; ++k) c.pos[k] = t.verts[size_t(k)];
    c.rad = 1;
    c.poly = static_cast<unsigned short>(t.h.polyCount);
    // 0xff means that the far end lies in this same tile and not across one of its sides.
    c.side = 0xff;
    t.cons.push_back(c);
    // Ground polygons come first in a tile, so the old count is where the connections begin.
    // detailMeshCount stays as it is, since a connection has no detail mesh.
    t.h.offMeshBase = t.h.polyCount;
    t.h.polyCount += 1;
    t.h.vertCount += 2;
    t.h.offMeshConCount = 1;
    // The link section and its count grow together, or the sections after it would be read from
    // the wrong place.
    t.links.resize(t.links.size() + 2);
    t.h.maxLinkCount += 2;
}

// A file whose tiles are gone, ending in one tile of `n` bytes (whatever n says) of zeros.
std::string with_raw_tile(const std::string& sealed, int n) {
    // Cuts off the eight-byte checksum, to seal again after the tile is added. A negative n is
    // written as given, with no bytes after it. The caller clears the tiles first, so this one is
    // read as tile 0.
    std::string body = sealed.substr(0, sealed.size() - 8);
    body.append(reinterpret_cast<const char*>(&n), sizeof n);
    body.append(size_t(std::max(n, 0)), '\0');
    return CacheFile::sealed(body);
}

// An edge of a ground polygon with no neighbour (on the walkable area's outline); with `off_x`,
// one whose ends both lie off that x.
std::pair<int, int> outline_edge(const Tile& t, std::optional<float> off_x = {}) {
    for (int i = 0; i < t.h.offMeshBase; ++i) {
        const dtPoly& p = t.polys[size_t(i)];
        for (int j = 0; j < p.vertCount; ++j) {
            const float a = t.verts[size_t(p.verts[j]) * 3];
            // Edge j runs from corner j to the next one, and the last edge returns to corner 0.
            const float b = t.verts[size_t(p.verts[(j + 1) % p.vertCount]) * 3];
            // In neis, 0 means no neighbour, k + 1 means polygon k of the same tile, and a value
            // with DT_EXT_LINK set is a portal to another tile.
            if (p.neis[j] == 0 && (!off_x || (a != *off_x && b != *off_x))) return {i, j};
        }
    }
    ADD_FAILURE() << "no such edge";
    return {0, 0};
}

// One way to spoil the file and the message it must bring. `change` works on the parsed fields
// before sealing. `after_sealing` gets the finished bytes, for damage the fields cannot express,
// and has to seal them again itself, or the checksum would be what refuses the file.
struct Craft {
    const char* what;
    const char* names;  // the part of the line naming what was wrong
    std::function<void(CacheFile&)> change;
    std::function<void(std::string&)> after_sealing = {};
};

// Comparisons with NaN are false, so a test such as v < min || v > max lets it through; that is
// why it has cases of its own.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Tile 0 is the tile with the most polygons, as the test reorders them before using this table.
// Where a case removes or adds records, it keeps the related counts in step, so that the check it
// names is the one that fires.
const Craft kCrafts[] = {
    // Counts and sizes.
    {"vertex count far past the tile", "tile 0: vertCount 16777216 runs past",
     [](CacheFile& f) { f.tiles[0].h.vertCount = 1 << 24; }},
    {"negative polygon count", "tile 0: polyCount -1",
     [](CacheFile& f) { f.tiles[0].h.polyCount = -1; }},
    {"link count past the tile", "tile 0: maxLinkCount",
     [](CacheFile& f) { f.tiles[0].h.maxLinkCount = INT_MAX; }},
    {"detail triangle count past the tile", "tile 0: detailTriCount",
     [](CacheFile& f) { f.tiles[0].h.detailTriCount += 1000; }},
    {"tree node count past the tile", "tile 0: bvNodeCount",
     [](CacheFile& f) { f.tiles[0].h.bvNodeCount += 1; }},
    {"counts that leave bytes over", "bytes after the last section",
     [](CacheFile& f) { f.tiles[0].tail = "abcd"; }},
    {"tile shorter than a header", "tile 0: shorter than its header",
     [](CacheFile& f) { f.tiles.clear(); }, [](std::string& b) { b = with_raw_tile(b, 8); }},
    {"no polygons", "tile 0: polyCount 0",
     [](CacheFile& f) {
         // Polygons, detail meshes and tree nodes go together with their counts, so the sections
         // still fill the tile and the zero polygon count is what is left to refuse.
         Tile& t = f.tiles[0];
         t.polys.clear();
         t.details.clear();
         t.nodes.clear();
         t.h.polyCount = t.h.detailMeshCount = t.h.offMeshBase = t.h.bvNodeCount = 0;
     }},
    {"too few links for the edges", "tile 0: maxLinkCount 1 for",
     [](CacheFile& f) {
         // The section shrinks with its count; otherwise the leftover bytes would be reported
         // instead.
         f.tiles[0].links.resize(1);
         f.tiles[0].h.maxLinkCount = 1;
     }},
    {"detail mesh count unlike the polygons", "tile 0: detailMeshCount",
     [](CacheFile& f) {
         f.tiles[0].details.pop_back();
         f.tiles[0].h.detailMeshCount -= 1;
     }},
    // The mesh's own parameters.
    {"huge maxTiles", "maxTiles 2147483647", [](CacheFile& f) { f.np.maxTiles = INT_MAX; }},
    {"negative maxTiles", "maxTiles -8", [](CacheFile& f) { f.np.maxTiles = -8; }},
    {"ids that do not fit", "do not fit a polygon id",
     [](CacheFile& f) { f.np.maxPolys = 1 << 22; }},
    {"tile size of another input", "mesh parameters differ",
     [](CacheFile& f) { f.np.tileWidth *= 2; }},
    {"origin not a number", "mesh origin is not a number",
     [](CacheFile& f) { f.np.orig[0] = kNaN; }},
    {"more tiles than the mesh has room for", "tile count",
     [](CacheFile& f) { f.count = f.np.maxTiles + 1; }},
    {"polygon total unlike the tiles'", "but the tiles hold", [](CacheFile& f) { f.polys += 1; }},
    // Where tiles sit.
    {"tile outside the grid", "tile 0: tile position -1,",
     [](CacheFile& f) { f.tiles[0].h.x = -1; }},
    {"tile in another cell than its bounds", "tile 0: bounds lie outside tile",
     [](CacheFile& f) { f.tiles[0].h.x += 1; }},
    {"two tiles in one place", "tile 1: position", [](CacheFile& f) { f.tiles[1] = f.tiles[0]; }},
    {"bounds above the input's heights", "tile 0: bounds lie outside the heights",
     [](CacheFile& f) { f.tiles[0].h.bmax[1] += 1000; }},
    {"another layer", "tile 0: layer 3", [](CacheFile& f) { f.tiles[0].h.layer = 3; }},
    {"bounds not numbers", "tile 0: bounds are not numbers",
     [](CacheFile& f) { f.tiles[0].h.bmax[1] = kNaN; }},
    {"quantising factor past 16 bits", "tile 0: bvQuantFactor too large",
     [](CacheFile& f) { f.tiles[0].h.bvQuantFactor = 1e6f; }},
    {"vertex not a number", "tile 0: vertex 1 outside the bounds",
     [](CacheFile& f) { f.tiles[0].verts[4] = kNaN; }},
    {"vertex far off its tile", "tile 0: vertex 0 outside the bounds",
     [](CacheFile& f) { f.tiles[0].verts[0] = 1e30f; }},
    {"detail vertex far off its tile", "tile 0: detail vertex 0 outside the bounds",
     [](CacheFile& f) {
         Tile& t = f.tiles[0];  // the flat floor has none: one more, unused
         // Put in front, it becomes detail vertex 0, the one the message names.
         t.detail_verts.insert(t.detail_verts.begin(), {0, 0, -1e30f});
         t.h.detailVertCount += 1;
     }},
    // Polygons.
    {"polygon vertex past the vertices", "tile 0: polygon 0 vertex index",
     [](CacheFile& f) {
         // The count itself is the first index past the end.
         f.tiles[0].polys[0].verts[1] = static_cast<unsigned short>(f.tiles[0].h.vertCount);
     }},
    {"polygon neighbour past the polygons", "tile 0: polygon 0 neighbour",
     [](CacheFile& f) {
         // Neighbours are stored as index + 1, so polyCount + 1 names polygon polyCount, the first
         // that does not exist.
         f.tiles[0].polys[0].neis[0] = static_cast<unsigned short>(f.tiles[0].h.polyCount + 1);
     }},
    {"portal to no side", "tile 0: polygon 0 edge 0 side 9",
     [](CacheFile& f) { f.tiles[0].polys[0].neis[0] = DT_EXT_LINK | 9; }},
    {"polygon with too many corners", "tile 0: polygon 0 vertCount 7",
     [](CacheFile& f) { f.tiles[0].polys[0].vertCount = 7; }},
    {"ground polygon marked off-mesh", "tile 0: polygon 0 type 1",
     [](CacheFile& f) { f.tiles[0].polys[0].setType(DT_POLYTYPE_OFFMESH_CONNECTION); }},
    {"neighbour that does not share the edge", "is not shared by neighbour",
     [](CacheFile& f) {
         Tile& t = f.tiles[0];
         auto [i, j] = outline_edge(t);
         // Names the next ground polygon, wrapping after the last: for i = 2 it is polygon 3,
         // stored as 4. The index is in range, so a range check passes and only comparing the
         // edges shows the fault.
         t.polys[size_t(i)].neis[j] = static_cast<unsigned short>((i + 1) % t.h.offMeshBase + 1);
     }},
    {"portal off the tile's side", "is a portal off the tile's side",
     [](CacheFile& f) {
         Tile& t = f.tiles[0];
         // Side 0 is the one at the greatest x. An edge with neither end on bmax[0] cannot be a
         // portal there.
         auto [i, j] = outline_edge(t, t.h.bmax[0]);
         t.polys[size_t(i)].neis[j] = DT_EXT_LINK | 0;
     }},
    {"polygon bent inwards", "is not convex",
     [](CacheFile& f) {
         Tile& t = f.tiles[0];
         for (dtPoly& p : t.polys) {
             // A triangle is convex wherever its corners are, so this needs a polygon of four or
             // more.
             if (p.vertCount < 4) continue;
             float c[3] = {0, 0, 0};
             for (int j = 0; j < p.vertCount; ++j)
                 for (int a = 0; a < 3; ++a) c[a] += t.verts[size_t(p.verts[j]) * 3 + size_t(a)];
             float* v = &t.verts[size_t(p.verts[0]) * 3];
             // Moves corner 0 through the centre to half its distance on the other side: with the
             // centre at 0, a corner at 2 goes to 1.5 * 0 - 0.5 * 2 = -1. The step of 2 leaves the
             // height alone, so the polygon is bent in plan.
             for (int a = 0; a < 3; a += 2) v[a] = c[a] / float(p.vertCount) * 1.5f - v[a] * 0.5f;
             return;
         }
         ADD_FAILURE() << "no polygon of four corners";
     }},
    // Detail meshes.
    {"detail vertices past the end", "tile 0: detail mesh 0 vertices",
     [](CacheFile& f) { f.tiles[0].details[0].vertBase = 0xfffffff0u; }},
    {"detail triangles past the end", "tile 0: detail mesh 0 triangles",
     [](CacheFile& f) { f.tiles[0].details[0].triBase = unsigned(f.tiles[0].h.detailTriCount); }},
    {"detail corner past its vertices", "tile 0: detail mesh 0 triangle 0 corner",
     [](CacheFile& f) {
         Tile& t = f.tiles[0];
         const dtPolyDetail& d = t.details[0];
         // Corner numbers below the polygon's vertCount mean its own corners, and those after them
         // its detail vertices. With 4 corners and no detail vertices, 0 to 3 are good and 4 is
         // the first bad one.
         t.detail_tris[size_t(d.triBase) * 4] =
             static_cast<unsigned char>(t.polys[0].vertCount + d.vertCount);
     }},
    {"polygon without detail triangles", "tile 0: detail mesh 0 has no triangle on the",
     [](CacheFile& f) { f.tiles[0].details[0].triCount = 0; }},
    {"detail triangles off the outline", "tile 0: detail mesh 0 has no triangle on the",
     [](CacheFile& f) {
         Tile& t = f.tiles[0];
         const dtPolyDetail& d = t.details[0];
         // The fourth byte flags which edges lie on the polygon's outline; with zero in every
         // triangle, none does.
         for (unsigned k = 0; k < d.triCount; ++k) t.detail_tris[(d.triBase + k) * 4 + 3] = 0;
     }},
    // The polygon tree.
    {"tree leaf past the polygons", "tile 0: bv node",
     [](CacheFile& f) { first_node(f.tiles[0], true).i = f.tiles[0].h.polyCount; }},
    {"tree skip past the end", "tile 0: bv node",
     [](CacheFile& f) { first_node(f.tiles[0], false).i = -1000000; }},
    {"tree skip of the lowest int", "tile 0: bv node",
     [](CacheFile& f) { first_node(f.tiles[0], false).i = INT_MIN; }},
    // Off-mesh connections (the builder writes none; a file may still claim them).
    {"connection naming a ground polygon", "tile 0: off-mesh connection 0 polygon 0",
     [](CacheFile& f) {
         add_connection(f.tiles[0]);
         f.tiles[0].cons[0].poly = 0;
         // Keeps the file's total true to its tiles, so that the connection is what gets refused.
         f.polys += 1;
     }},
    {"connection to no side", "tile 0: off-mesh connection 0 side 9",
     [](CacheFile& f) {
         add_connection(f.tiles[0]);
         f.tiles[0].cons[0].side = 9;
         f.polys += 1;
     }},
    {"connection polygon vertex past the vertices", "tile 0: polygon",
     [](CacheFile& f) {
         add_connection(f.tiles[0]);
         f.tiles[0].polys.back().verts[1] = 0xfff0;
         f.polys += 1;
     }},
    {"connection ending far away", "tile 0: off-mesh connection 0 end outside its reach",
     [](CacheFile& f) {
         add_connection(f.tiles[0]);
         // pos holds the start point and then the end point, so index 3 is the x of the end.
         f.tiles[0].cons[0].pos[3] = 1e30f;
         f.polys += 1;
     }},
    {"connection count without connections", "tile 0: offMeshConCount",
     [](CacheFile& f) { f.tiles[0].h.offMeshBase = 0; }},
    // The file around the tiles.
    {"tile size negative", "tile 0: size -4", [](CacheFile& f) { f.tiles.clear(); },
     [](std::string& b) { b = with_raw_tile(b, -4); }},
    {"cut short and sealed", "bytes left", [](CacheFile&) {},
     [](std::string& b) { b = CacheFile::sealed(b.substr(0, b.size() / 2)); }},
};

// Bakes a small level into a cache folder of its own, which TearDown removes, so a file found
// there came from this test.
struct NavCacheFileTest : ::testing::Test {
    eng::test::Harness h;
    fs::path folder = eng::test::unique_temp_dir();
    void SetUp() override {
        // Several tiles with portals between them, a wall to go round.
        box({0, -0.5f, 0}, {30, 1, 30});
        box({0, 1, 0}, {12, 2, 1});
    }
    void TearDown() override { fs::remove_all(folder); }
    void box(Vec3 pos, Vec3 size) {
        GameObject* g = h.create("box");
        g->transform().set_position(pos);
        g->add_component<BoxCollider>()->size = size;
    }
    NavBakeSettings settings() const {
        NavBakeSettings s;
        s.tile_size = 32;
        s.cache_folder = folder.string();
        return s;
    }
    std::shared_ptr<NavMesh> bake() { return NavMesh::bake(h.scene(), settings()); }
    fs::path only_file() const {
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
        // A failed expectation does not stop the function, so an empty folder still needs a return
        // value that indexes nothing.
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files[0];
    }
    static std::string read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static void write(const fs::path& p, const std::string& b) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << b;
    }
    // Without a path it returns -1, which fails the length checks with no separate test. The
    // straight line would be 12; round an end of the wall it is about 2 * 8.1 + 1 = 17.3 or more,
    // so a result above 13 shows that the wall is in the mesh.
    static float around_the_wall(NavMesh& m) {
        NavPath p;
        return m.find_path({0, 0, -6}, {0, 0, 6}, p) ? p.length() : -1.0f;
    }
};

}  // namespace

TEST_F(NavCacheFileTest, ACraftedFileIsRefusedByNameAndTheLevelBakesAgain) {
    auto first = bake();
    ASSERT_TRUE(first);
    const float length = around_the_wall(*first);
    ASSERT_GT(length, 13.0f);
    const fs::path file = only_file();
    const std::string baked = read(file);
    CacheFile parsed = CacheFile::parse(baked);
    // Tile 1 must exist as well, for the case that puts two tiles in one place.
    ASSERT_GT(parsed.count, 4);
    ASSERT_EQ(parsed.bytes(), baked);  // the crafting reads and writes the format exactly
    // The tile with the most polygons goes first, to be the one spoilt; the order is free.
    auto most = std::max_element(parsed.tiles.begin(), parsed.tiles.end(),
                                 [](auto& a, auto& b) { return a.h.polyCount < b.h.polyCount; });
    std::swap(parsed.tiles[0], *most);
    first_node(parsed.tiles[0], false);  // its tree has inner nodes to spoil
    const std::string good = parsed.bytes();
    write(file, good);
    // The reordered file has to be accepted as it is, or the refusals below could come from the
    // new order and not from the crafted change.
    ASSERT_TRUE(bake()->from_cache());

    Log::capture(true);
    for (const Craft& c : kCrafts) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each case, so that no change carries over into the next.
        CacheFile f = CacheFile::parse(good);
        c.change(f);
        std::string bytes = f.bytes();
        if (c.after_sealing) c.after_sealing(bytes);
        write(file, bytes);
        // Lines of the previous case would otherwise satisfy the checks below.
        Log::clear_captured();
        auto m = bake();
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->from_cache());
        EXPECT_TRUE(Log::contains(file.string() + " ignored, baking again (")) << [] {
            std::string all;
            for (auto& l : Log::captured()) all += l + "\n";
            return all;
        }();
        EXPECT_TRUE(Log::contains(c.names)) << [] {
            std::string all;
            for (auto& l : Log::captured()) all += l + "\n";
            return all;
        }();
        // The same length as the first bake shows that nothing of the spoilt file got into the
        // mesh.
        EXPECT_FLOAT_EQ(around_the_wall(*m), length);
        EXPECT_EQ(read(file).size(), good.size());  // written again
    }
    Log::capture(false);
    // The rewritten file is a good one.
    auto again = bake();
    // The bake of the last case wrote this file; reading it back shows more than the size compared
    // in the loop.
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->from_cache());
    EXPECT_FLOAT_EQ(around_the_wall(*again), length);
}

// A well-formed connection is taken as the builder would have made it: the checks refuse what is
// broken, not what this game happens not to write.
TEST_F(NavCacheFileTest, AWellFormedOffMeshConnectionIsAccepted) {
    ASSERT_TRUE(bake());
    const fs::path file = only_file();
    CacheFile f = CacheFile::parse(read(file));
    add_connection(f.tiles[0]);
    f.polys += 1;
    write(file, f.bytes());
    auto m = bake();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->from_cache());
    EXPECT_GT(around_the_wall(*m), 13.0f);
}

// A FIFO where the cache file or the file being written should be is refused at once: the level
// still gets its mesh, baked, and nothing waits on the FIFO.
TEST_F(NavCacheFileTest, AFifoInTheCacheIsRefusedWithoutWaiting) {
    auto first = bake();
    ASSERT_TRUE(first);
    const fs::path file = only_file();
    // The first bake was needed to learn the file's name, which depends on the geometry and
    // settings. Its file goes, to make room for the FIFO.
    fs::remove(file);
    fs::path tmp = file;
    // Must match the name the cache writer uses while writing, which ends in the process id.
    tmp += ".tmp" + std::to_string(::getpid());
    for (const fs::path& fifo : {file, tmp}) {
        SCOPED_TRACE(fifo.filename().string());
        // A plain open of a FIFO waits for the other end to be opened, and here nobody does that;
        // a bake that waited would hang the test.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        auto m = bake();
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->from_cache());
        EXPECT_GT(around_the_wall(*m), 13.0f);
        std::error_code ec;
        fs::remove(fifo, ec);
        // Clears any mesh this round wrote, or the next round would be answered from the cache.
        fs::remove(file, ec);
    }
}
