// Feeds arbitrary bytes to the navigation cache reader as the file of one fixed input (a floor
// of several tiles and a wall), with the checksum made good so the contents are reached. A mesh
// that is accepted is then asked for paths, nearest points and rays across it.
//
// The seed is a real cache file: at start-up the input is baked with a cache folder and the
// file it writes is put in the first corpus folder given (as "baked").
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_mesh.h"

namespace {

struct Input {
    std::vector<eng::Vec3> verts;
    std::vector<int> tris;
    std::vector<uint8_t> blocking;
    eng::NavBakeSettings settings;

    // An axis-aligned box, each face wound counter-clockwise seen from outside.
    void box(eng::Vec3 c, eng::Vec3 half) {
        for (int axis = 0; axis < 3; ++axis)
            for (int sign = -1; sign <= 1; sign += 2) {
                eng::Vec3 n(0), u(0), v(0);
                n[axis] = float(sign) * half[axis];
                u[(axis + 1) % 3] = half[(axis + 1) % 3];
                v[(axis + 2) % 3] = half[(axis + 2) % 3];
                if (sign < 0) std::swap(u, v);
                const int base = int(verts.size());
                for (eng::Vec3 p : {c + n - u - v, c + n + u - v, c + n + u + v, c + n - u + v})
                    verts.push_back(p);
                tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                blocking.insert(blocking.end(), {0, 0});
            }
    }
    Input() {
        box({0, -0.5f, 0}, {15, 0.5f, 15});
        box({0, 1, 0}, {6, 1, 0.5f});
        settings.tile_size = 32;
        settings.threads = 1;
    }
};

const Input& input() {
    static const Input in;
    return in;
}

// Bakes the input once with a cache folder of its own and keeps the file as a seed.
void write_seed(const std::string& corpus) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("sp-nav-fuzz-seed-" + std::to_string(::getpid()));
    eng::NavBakeSettings s = input().settings;
    s.cache_folder = folder.string();
    eng::NavMesh::bake_triangles(input().verts, input().tris, input().blocking, s);
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec))
        fs::copy_file(e.path(), fs::path(corpus) / "baked", fs::copy_options::overwrite_existing,
                      ec);
    fs::remove_all(folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    eng::Log::set_print_level(eng::LogLevel::Off);
    for (int i = 1; i < *argc; ++i) {
        const char* a = (*argv)[i];
        if (a[0] != '-' && std::filesystem::is_directory(a)) {
            write_seed(a);
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= 8) {
        const uint64_t sum = eng::nav_cache_checksum(bytes.data(), bytes.size() - 8);
        std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
    }
    const Input& in = input();
    auto mesh = eng::load_nav_cache(bytes, in.verts, in.tris, in.blocking, in.settings, nullptr);
    if (!mesh) return 0;
    const eng::Vec3 points[] = {{0, 0, -6}, {0, 0, 6},  {-14, 0, -14}, {14, 0, 14},
                                {0, 2, 0},  {40, 0, 0}, {5, 0, -1}};
    eng::NavPath path;
    for (const eng::Vec3& a : points)
        for (const eng::Vec3& b : points) {
            mesh->find_path(a, b, path);
            mesh->raycast(a, b);
        }
    for (const eng::Vec3& p : points) mesh->sample_position(p, 3.0f, nullptr);
    return 0;
}
