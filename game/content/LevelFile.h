#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "game/content/LevelReader.h"

namespace game {

// Bounds of what a level file may hold, checked before it is parsed.
inline constexpr size_t kLevelFileMaxBytes = 4u << 20;
inline constexpr int kLevelFileMaxDepth = 64;

// A static primitive: drawn, and solid, a trigger or neither.
struct GeometryDef {
    enum class Collider { Solid, Trigger, None };
    std::string name;
    eng::Shape shape = eng::Shape::Box;
    eng::Vec3 position{0, 0, 0};
    eng::Vec3 rotation{0, 0, 0};  // Euler degrees
    eng::Vec3 size{1, 1, 1};
    eng::Color color{0.6f, 0.6f, 0.6f, 1};
    eng::Surface material = eng::Surface::Plain;  // "material": mud, grass, concrete, …
    std::string layer = "Default";
    std::string tag = "Untagged";
    Collider collider = Collider::Solid;
    bool walkable = false;  // part of the navigation mesh
};

struct TargetWaveDef {
    std::optional<Placement> player_pos;  // where the player runs when the wave starts
    std::vector<nlohmann::json> targets;  // one object per target, for the target builders
};

struct EnemyWaveDef {
    std::string name;
    std::vector<nlohmann::json> enemies;  // one object per enemy, for the enemy builders
};

struct LevelDef {
    int level = 0;
    float time = 0;          // seconds
    eng::Vec2 reward{0, 0};  // medals, base cash
    Placement start;
    std::vector<GeometryDef> geometry;  // shown only while the level is played
    std::vector<TargetWaveDef> target_waves;
    std::vector<EnemyWaveDef> enemy_waves;
    std::vector<nlohmann::json>
        props;  // barrels, mines, doors, mounted guns, cover points, medkits
    std::vector<nlohmann::json> squad;  // the squad battle's entries, for the squad kinds
};

struct LevelFile {
    std::string path;
    std::string scene;
    std::optional<eng::Color> sky, ground;
    std::optional<float> fog_start, fog_density;  // "fog": [start metres, density per metre]
    std::vector<GeometryDef> geometry;            // shared by every level of the scene
    std::vector<LevelDef> levels;                 // in file order

    const LevelDef* find(int level) const;
    int highest_level() const;
};

// Either the file or what is wrong with it.
struct LevelFileResult {
    std::optional<LevelFile> file;
    LevelFileError error;
    explicit operator bool() const { return file.has_value(); }
};

// Reads and checks a level file, each wave entry by the validate step of its spawner kind (of
// the current engine). `scene` is the scene the file is for: when it is one of the
// environment scenes, each level that scene plays must be in the file.
LevelFileResult parse_level_file(const std::string& text, const std::string& path,
                                 const std::string& scene);
LevelFileResult load_level_file(const std::string& path, const std::string& scene);
// content/levels/<scene>.json
std::string level_file_path(const std::string& scene);

}  // namespace game
