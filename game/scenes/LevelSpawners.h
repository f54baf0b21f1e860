#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

// Builders that other parts of the game register for what a level file places. Each entry of an
// enemy wave or a target wave is handed over whole (its JSON object), so an entry may carry any
// fields its builder reads (route points, cover points, starting state, tuning values). An
// entry whose "type" has no builder gets a plain stand-in body.
class LevelSpawners {
public:
    // Builds one entry under `parent` and returns its root; the builder places it from the
    // entry's "position" and "yaw". Null means it could not be built (logged by the builder).
    using EntryBuilder = std::function<eng::GameObject*(
        eng::Scene& scene, const nlohmann::json& entry, eng::Transform* parent)>;

    static inline std::map<std::string, EntryBuilder> Enemies;  // by "type", default "soldier"
    static inline std::map<std::string, EntryBuilder> Targets;  // by "type", default "vehicle"
    // A level's "squad" entries (squad battles: spawn points, agent groups, squad leaders), by
    // "type"; an unknown type is left out with an error line.
    static inline std::map<std::string, EntryBuilder> Squad;
    // Adds a squad battle's shared pieces under a level root that has "squad" entries; runs
    // before those entries and the level's waves are built.
    static inline std::function<void(eng::Scene& scene, eng::Transform* level_root)> SquadLevel;
    // Runs once a level scene has been built (static geometry, content, player, HUD).
    static inline std::function<void(eng::Scene& scene)> AfterBuild;
};

}  // namespace game
