#pragma once
// Templates of the ground vehicles (gun truck, tank) with their shells and effects, and of the
// level props the player uses: cover points and medkit pickups (the mounted rotary gun's is in
// MountedGunPrefab.h). Every
// model is built from primitives, its moving parts (wheels, gun, turret, barrel) as children so
// the physics break-up and the spinning show.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

class LevelSpawners;

// Effects
eng::Prefab VehicleMuzzleFlashPrefab(float scale);
// A shell's burst where it strikes (fire ball and smoke); removed by whoever spawns it.
eng::Prefab ShellBurstPrefab(float scale);
// A vehicle's destruction: a large burst and fire and smoke that go on burning on the wreck.
eng::Prefab VehicleBlastPrefab(float scale);

struct GunTruckDef {
    std::string name = "GunTruck";
    eng::Vec3 position{0, 0, 0};
    float yaw = 0;
    float health = 100;
    float fire_range = 45;
    float shell_speed = 30;
    float shell_range = 120;
};

struct PanzerDef {
    std::string name = "Panzer";
    eng::Vec3 position{0, 0, 0};
    float yaw = 0;
    float health = 100;
    float fire_range = 60;
    float shell_speed = 25;
    float shell_range = 150;
    float blast_radius = 4;
};

struct CoverPointDef {
    std::string name = "CoverPoint";
    eng::Vec3 position{0, 0, 0};
    float yaw = 0;
    float marker_distance = 12;  // the marker shows within this distance
};

struct MedKitPickupDef {
    std::string name = "MedKit";
    eng::Vec3 position{0, 0, 0};
    int count = 1;
};

eng::GameObject* BuildGunTruck(eng::Scene& s, const GunTruckDef& d, eng::Transform* parent);
eng::GameObject* BuildPanzer(eng::Scene& s, const PanzerDef& d, eng::Transform* parent);
eng::GameObject* BuildCoverPoint(eng::Scene& s, const CoverPointDef& d, eng::Transform* parent);
eng::GameObject* BuildMedKitPickup(eng::Scene& s, const MedKitPickupDef& d, eng::Transform* parent);

// Level-file kinds: target entries "GunTruck" and "Panzer" ({"position", "yaw", "name",
// "health", "fire_range", "shell_speed", "shell_range"}, the tank also "blast_radius"), and props
// "cover" ({"marker_distance"}) and "medkit" ({"count"}), each with "position", "yaw" and "name".
void register_vehicle_spawners(LevelSpawners& kinds);

}  // namespace game
