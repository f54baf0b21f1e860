#pragma once
// Templates of the air units (a drone, a helicopter with its rotors, a bomber with its base and
// exit points), their bullets, bombs, smoke and explosions, and the spawner kinds that place
// them from a level file: "drone" and "helicopter" in enemy waves, "bomber" in target waves.
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

class LevelSpawners;

eng::Prefab AirMuzzleFlashPrefab();
eng::Prefab AirBulletPrefab();
eng::Prefab AirCrashSmokePrefab();
eng::Prefab AirExplosionPrefab();
eng::Prefab AircraftBombPrefab(float radius = 8, float force = 600, float lift = 2);

// A drone at the origin (children 1, 2 and 10 are its body, tail and wings).
eng::GameObject* BuildDrone(eng::Scene& s, eng::Transform* parent = nullptr);
eng::GameObject* BuildHelicopter(eng::Scene& s, eng::Transform* parent = nullptr);
// A bomber's group: the plane (child "Plane", carrying AircraftTest) standing at its base
// (child "Base") at `base`, and its exit point (child "Exit") at `exit`.
eng::GameObject* BuildBomber(eng::Scene& s, const eng::Vec3& base, const eng::Vec3& exit,
                             eng::Transform* parent = nullptr);

// Entries: "drone" and "helicopter" — "name", "position", "yaw", "health", "start_delay",
// "speed" (approach progress per step, above 0 up to 1), "offset_distance", "hover_speed",
// "hover_width", "hover_depth", "sway_x" and "sway_y" (curves: lists of [time, value] with
// rising times), and for helicopters "aim_offset". "bomber" — "name", "position" (its base),
// "exit" (required), "health", "speed", "bomb_delay", "start_delay", "bomb_radius",
// "bomb_force", "bomb_lift".
void register_aircraft_spawners(LevelSpawners& kinds);

}  // namespace game
