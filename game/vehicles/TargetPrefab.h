#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

class LevelSpawners;

// A plain target-wave entry ("vehicle"): a tagged body that stands where the entry says
// ("position", "yaw"; "name" and "tag" optional). Null, with the offending field logged, when the
// entry is malformed. Gun trucks and tanks have templates of their own (VehiclesPrefab.h).
eng::GameObject* spawn_stand_in_target(eng::Scene& scene, const nlohmann::json& entry,
                                       eng::Transform* parent);

// Makes level files place these bodies for their "vehicle" entries.
void register_target_spawners(LevelSpawners& kinds);

}  // namespace game
