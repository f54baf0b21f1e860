#pragma once
#include <string>
#include <vector>

namespace game {

// One problem of a level file: the file, the level (0 when it belongs to no level) and the
// field, as "levels[2].enemy_waves[0].enemies[1].position".
struct LevelProblem {
    std::string path;
    int level = 0;
    std::string field;
    std::string message;
    std::string text() const;
};

// Checks level files beyond what loading them checks: every level read on its own (so one bad
// level does not hide another's faults), both wave lists present, and each level built and its
// navigation mesh baked to see that the start and run points stand on it, that every enemy and
// target can be reached or at least seen from somewhere the player can stand, and that soldiers'
// route and cover points lie on the mesh. The scene of a file is its "scene" field, else the
// file's name. Runs in engines of its own; call it outside a run.
std::vector<LevelProblem> check_level_file(const std::string& path);
// The shipped files: content/levels/<scene>.json for each level scene.
std::vector<std::string> shipped_level_files();

}  // namespace game
