#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/content/LevelFile.h"

namespace game {

// A level file played outside the campaign: which file, which of its levels, and the
// environment scene that plays it (the one the campaign plays that level number in, so the
// level's own pages — retry, the timer, the tutorial — behave as they do there).
struct CustomLevel {
    std::shared_ptr<const LevelFile> file;
    int level = 0;
    std::string scene;
};

// Reads and checks `path` as the shipped files are read, and picks `level` (0: the file's
// first). The error names the path and the field.
struct CustomLevelResult {
    std::optional<CustomLevel> level;
    LevelFileError error;
    explicit operator bool() const { return level.has_value(); }
};
CustomLevelResult read_custom_level(const std::string& path, int level);
// The same from a text already read (the watcher reads the file itself).
CustomLevelResult parse_custom_level(const std::string& text, const std::string& path, int level);

// The custom level of the current engine; the level scene builder plays it instead of the
// scene's shipped file while the current level is its level.
void set_custom_level(const CustomLevel& level);
void clear_custom_level();
const CustomLevel* custom_level();
// The file to build `scene` from: the custom level's when it is this scene's and its level is
// the current one, else null.
const LevelFile* custom_level_file_for(const std::string& scene);

}  // namespace game
