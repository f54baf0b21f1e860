#pragma once
// Templates of the thrown weapons, their bursts and fires, and the level's barrels, mines and
// doors; the throwers for the player and for grenadier soldiers; and the spawner kinds that
// place barrels, mines and doors from a level's "props".
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

class GrenadeManager;
class FireBottleManager;
class Enemy_GranedeManager;
class LevelSpawners;

// Effects: the burst of an explosion (flash, fire ball, smoke, scorch) and a burning patch.
eng::Prefab ExplosionEffectPrefab();
eng::Prefab FirePatchPrefab();

// Projectiles with a model, a trail and their blast component.
eng::Prefab GrenadePrefab();
eng::Prefab FireBottlePrefab();
eng::Prefab EnemyGrenadePrefab(float radius = 6.0f);
eng::Prefab EnemyPetrolBombPrefab(float radius = 6.0f);

struct PlayerThrowers {
    GrenadeManager* grenade = nullptr;
    FireBottleManager* fire_bottle = nullptr;
};
// Both throwers on the player, throwing from `hand`, ready.
PlayerThrowers AddPlayerThrowers(eng::Scene& s, eng::GameObject& player, eng::Transform& hand);

// The thrower of a grenadier soldier, throwing from `hand` (the soldier's root when null).
Enemy_GranedeManager* AddEnemyThrower(eng::Scene& s, eng::GameObject& soldier,
                                      eng::Transform* hand = nullptr, float range = 30.0f,
                                      float radius = 6.0f);

// A barrel, a mine and a door (frame, leaf and trigger) standing at `position`.
eng::GameObject* BuildBarrel(eng::Scene& s, const eng::Vec3& position,
                             eng::Transform* parent = nullptr, float radius = 5.0f);
eng::GameObject* BuildLandMine(eng::Scene& s, const eng::Vec3& position,
                               eng::Transform* parent = nullptr, float radius = 5.0f);
eng::GameObject* BuildDoor(eng::Scene& s, const eng::Vec3& position, float yaw,
                           eng::Transform* parent = nullptr);

// Makes level files place props by "type": "barrel" and "mine" (fields "position", "yaw",
// "name", and the blast's "radius" above 0, "force" and "lift") and "door" ("position",
// "yaw", "name").
void register_prop_spawners(LevelSpawners& kinds);

}  // namespace game
