#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

class LevelSpawners;

// The enemy soldier template: navigation agent, status, patrol and combat components, three
// bodies (alive, marked, dead), the tagged body-part colliders the player's shots resolve, the
// gun with its muzzle point and the animator. Placed at the origin with default tuning.
eng::GameObject* build_enemy_soldier(eng::Scene& scene, eng::Transform* parent = nullptr);
eng::Prefab EnemySoldierPrefab();

// A soldier placed by a level file's enemy-wave entry: "position", "yaw", "route" (points),
// "cover" (points), "dest_point", "state" and "next_state" (state names) and tuning values
// (see the definition). Route and cover points become objects under `parent`. Null, with the
// offending field logged, when the entry is malformed.
eng::GameObject* spawn_enemy_soldier(eng::Scene& scene, const nlohmann::json& entry,
                                     eng::Transform* parent);

// Makes level files place this template for their "soldier" enemy entries.
void register_enemy_spawners(LevelSpawners& kinds);

}  // namespace game
