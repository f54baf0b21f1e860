#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

class LevelSpawners;

// A target-wave entry ("vehicle", "GunTruck", "Panzer") until the vehicles have their own
// templates: a tagged body that stands where the entry says ("position", "yaw"; "name" and
// "tag" optional). Null, with the offending field logged, when the entry is malformed.
eng::GameObject* spawn_stand_in_target(eng::Scene& scene, const nlohmann::json& entry,
                                       eng::Transform* parent);

// Makes level files place these bodies for their target entries.
void register_target_spawners(LevelSpawners& kinds);

}  // namespace game
