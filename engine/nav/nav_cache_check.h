#pragma once
// Checks on navigation data read back from the cache, before any of it reaches Detour, which
// trusts every count, offset and index in a tile.
#include <cstddef>
#include <string>

struct dtNavMeshParams;

namespace eng {

// The most tiles a mesh may have, as a power of two; a bake needing more is refused.
constexpr int kNavMaxTileBits = 14;
// Bits of a polygon id shared by the tile and the polygon index (the rest is Detour's salt).
constexpr int kNavIdBits = 22;

// Empty when Detour can be given these parameters; otherwise which field is wrong and why.
std::string nav_params_problem(const dtNavMeshParams& np);

// Where a tile's points may lie beyond its cell of the grid: the heights of the input's bounds,
// and how far any point may stray outside its tile's bounds.
struct NavTileLimits {
    float ymin = 0, ymax = 0;
    float pad = 0;
};

// Empty when the tile data (Detour's layout, `size` bytes, 4-byte aligned) is whole and
// consistent and lies in the mesh's grid; otherwise the field that is wrong.
std::string nav_tile_problem(const unsigned char* data, size_t size, const dtNavMeshParams& np,
                             const NavTileLimits& limits);

}  // namespace eng
