/*
 * Loads one level from a level file outside the campaign and keeps it as the engine's current
 * custom level. Reading goes through parse_custom_level, which picks the level and the scene to
 * play it in; the caller then stores the result with set_custom_level. custom_level_file_for hands
 * the file out only when both scene and level number match.
 */
#include "game/content/CustomLevel.h"

#include "engine/core/file_io.h"
#include "engine/core/registry.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {

struct CustomLevelSlot {
    static inline eng::PerEngine<std::optional<CustomLevel>> current;
};

}  // namespace

CustomLevelResult parse_custom_level(const std::string& text, const std::string& path, int level) {
    CustomLevelResult out;
    // Read for no scene: a custom file need not hold every level a campaign scene plays.
    auto res = parse_level_file(text, path, "");
    if (!res) {
        out.error = res.error;
        return out;
    }
    const LevelFile& f = *res.file;
    // Zero or a negative number takes the first level, which relies on a parsed file holding at
    // least one.
    const LevelDef* def = level > 0 ? f.find(level) : &f.levels.front();
    if (!def) {
        std::string have;
        for (auto& l : f.levels) have += (have.empty() ? "" : ", ") + std::to_string(l.level);
        out.error = LevelFileError{
            path, "levels", "has no level " + std::to_string(level) + " (it has " + have + ")"};
        return out;
    }
    CustomLevel c;
    // def points into the parsed file, so its number is copied before the file is moved away
    // below.
    c.level = def->level;
    c.scene = StaticVariables::SceneForLevel(c.level);
    if (c.scene.empty()) c.scene = SceneNames::MudEnvi;
    auto file = std::make_shared<LevelFile>(std::move(*res.file));
    // Set while the file is still mutable; c.file shares it as const from the next line on.
    file->scene = c.scene;
    c.file = std::move(file);
    out.level = std::move(c);
    return out;
}

CustomLevelResult read_custom_level(const std::string& path, int level) {
    std::string text, why;
    if (!eng::read_regular_file(path, kLevelFileMaxBytes, text, why)) {
        CustomLevelResult out;
        out.error = LevelFileError{path, "(file)", why};
        return out;
    }
    return parse_custom_level(text, path, level);
}

void set_custom_level(const CustomLevel& level) {
    CustomLevelSlot::current = level;
}

void clear_custom_level() {
    CustomLevelSlot::current = std::nullopt;
}

// The pointer stays good only until the custom level is set again or cleared.
const CustomLevel* custom_level() {
    const auto& c = CustomLevelSlot::current.get();
    return c ? &*c : nullptr;
}

const LevelFile* custom_level_file_for(const std::string& scene) {
    const CustomLevel* c = custom_level();
    if (!c || c->scene != scene || StaticVariables::mi_CurrentLevel() != c->level) return nullptr;
    return c->file.get();
}

}  // namespace game
