// Feeds arbitrary bytes to the navigation cache reader as the cache file of level 1's ground,
// with the checksum made good so that the contents are reached. A mesh that is accepted is then
// asked for paths, nearest points and rays across it, as agents would.
//
// The seed is that level's real cache file: at start-up the level is built and baked with a
// cache folder, and the file written is put in the first corpus folder given (as "level-1").
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_mesh.h"
#include "game/content/LevelFile.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"

namespace {

struct Input {
    eng::NavBakeGeometry ground;
    eng::NavBakeSettings settings;  // the levels' own
    std::vector<eng::Vec3> points;  // where queries start and end: corners of the mesh and beyond
};

Input& input() {
    static Input in;
    return in;
}

bool build_input() {
    const std::string scene = "1_Mud_Envi";
    auto res = game::load_level_file(game::level_file_path(scene), scene);
    if (!res) return false;
    eng::EngineConfig cfg;
    cfg.log_level = eng::LogLevel::Off;
    eng::Engine engine(cfg);
    game::begin_run(engine);
    game::StaticVariables::set_iHelpDone(1);
    game::StaticVariables::set_mi_CurrentLevel(1);
    game::build_level_scene(engine.scenes().active(), *res.file);
    engine.step();  // the level is as the bake at its start sees it
    Input& in = input();
    in.ground = eng::nav_bake_geometry(engine.scenes().active(), in.settings);
    if (in.ground.vertices.empty()) return false;
    eng::Vec3 lo = in.ground.vertices[0], hi = lo;
    for (const eng::Vec3& v : in.ground.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const eng::Vec3 mid = (lo + hi) * 0.5f;
    in.points = {mid, lo, hi, {lo.x, mid.y, hi.z}, {hi.x, mid.y, lo.z}, mid + (hi - lo)};
    return true;
}

// Bakes the level with a cache folder of its own and keeps the file it writes as a seed.
void write_seed(const std::string& corpus) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("sp-nav-fuzz-seed-" + std::to_string(::getpid()));
    eng::NavBakeSettings s = input().settings;
    s.cache_folder = folder.string();
    const eng::NavBakeGeometry& g = input().ground;
    eng::NavMesh::bake_triangles(g.vertices, g.indices, g.blocking_only, s);
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec))
        fs::copy_file(e.path(), fs::path(corpus) / "level-1", fs::copy_options::overwrite_existing,
                      ec);
    fs::remove_all(folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    eng::Log::set_print_level(eng::LogLevel::Off);
    if (!build_input()) {
        std::fprintf(stderr, "nav_cache_fuzz: level 1 could not be built\n");
        std::abort();
    }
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
    const eng::NavBakeGeometry& g = in.ground;
    auto mesh =
        eng::load_nav_cache(bytes, g.vertices, g.indices, g.blocking_only, in.settings, nullptr);
    if (!mesh) return 0;
    eng::NavPath path;
    for (const eng::Vec3& a : in.points)
        for (const eng::Vec3& b : in.points) {
            mesh->find_path(a, b, path);
            mesh->raycast(a, b);
        }
    for (const eng::Vec3& p : in.points) mesh->sample_position(p, 3.0f, nullptr);
    return 0;
}
