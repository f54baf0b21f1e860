#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/content/LevelReader.h"

namespace game {

// What a level file's entries may place, by their "type": the wave entries (enemies, targets)
// and the props of a level (barrels, mines, doors, mounted guns, cover points, medkits). Each kind
// has two steps: a validate step that the level file reader runs on every entry when the file is
// read (so a bad entry is refused with its path and field before anything is built), and a build
// step that the level scene runs on an entry that passed it. An entry is handed over whole (its
// JSON object), so a kind may read any fields it likes (route points, cover points, states, tuning
// values).
struct SpawnerKind {
    // Checks `entry` (at `field` in the file) through `r`; false with the fault kept in `r`.
    using Validate =
        std::function<bool(LevelReader& r, const nlohmann::json& entry, const std::string& field)>;
    // Builds one validated entry under `parent` and returns its root, placed from the entry's
    // "position" and "yaw". Null only when it could not be built (logged by the builder).
    using Build = std::function<eng::GameObject*(eng::Scene& scene, const nlohmann::json& entry,
                                                 eng::Transform* parent)>;
    Validate validate;
    Build build;
};

// The kinds of one engine; they die with it, so a test that swaps a kind leaves the next one
// clean. A new engine starts with the game's own kinds.
class LevelSpawners : public eng::Subsystem {
public:
    LevelSpawners();

    std::map<std::string, SpawnerKind> Enemies;  // by "type", default "soldier"
    std::map<std::string, SpawnerKind> Targets;  // by "type", default "vehicle"
    std::map<std::string, SpawnerKind> Props;    // by "type", which each entry names
    // A level's "squad" entries (its squad battle's player team: spawn points, agent groups,
    // squad leaders), by "type", which each entry names.
    std::map<std::string, SpawnerKind> Squad;

    static inline const std::string DefaultEnemy = "soldier";
    static inline const std::string DefaultTarget = "vehicle";

    // The lists of a level whose entries are placed by kinds.
    enum class List { Enemies, Targets, Props, Squad };
    std::map<std::string, SpawnerKind>& kinds(List list);
    const std::map<std::string, SpawnerKind>& kinds(List list) const;
    // The "type" of an entry that names none; empty when an entry must name its type.
    static const std::string& default_type(List list);
    static const char* noun(List list);  // "enemy", "target", "prop", "squad" (for faults)

    // The kinds of the current engine; without one (a file checked outside a run), the game's
    // own kinds.
    static LevelSpawners& Current();
};

}  // namespace game
