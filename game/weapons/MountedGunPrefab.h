#pragma once
// The mounted rotary gun of a level: its template (tripod, sandbag ring, the spinning barrels,
// the spot where the player mans it and the gunner's camera) and its level-file kind.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

class LevelSpawners;

struct MountedGunDef {
    std::string name = "VulcanGun";
    eng::Vec3 position{0, 0, 0};
    float yaw = 0;
    float heat_time = 15;  // the first firing period
    float cool_down = 5;
    // Never refilled: at one round a frame this lasts well over a level's worth of firing.
    int magazine = 20000;
};

eng::GameObject* BuildMountedGun(eng::Scene& s, const MountedGunDef& d, eng::Transform* parent);

// Level-file kind: prop entries "mounted_gun" ({"position", "yaw", "name", "heat_time",
// "cool_down", "magazine"}).
void register_mounted_gun_spawners(LevelSpawners& kinds);

}  // namespace game
