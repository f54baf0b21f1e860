/*
 * Fills and serves the tables that map an entry's "type" to the kind that checks and builds it.
 * Construction runs the registration functions on the new object; the List accessors then pick a
 * table, its default type and its name for messages. Current() decides which instance callers get.
 */
#include "game/content/LevelSpawners.h"

#include "game/aircraft/AircraftPrefab.h"
#include "game/enemies/EnemyPrefab.h"
#include "game/squad/SquadPrefab.h"
#include "game/vehicles/TargetPrefab.h"
#include "game/vehicles/VehiclesPrefab.h"
#include "game/weapons/ExplosivesPrefab.h"
#include "game/weapons/MountedGunPrefab.h"

namespace game {

LevelSpawners::LevelSpawners() {
    register_enemy_spawners(*this);
    register_target_spawners(*this);
    register_aircraft_spawners(*this);
    register_prop_spawners(*this);
    register_vehicle_spawners(*this);
    register_mounted_gun_spawners(*this);
    register_squad_spawners(*this);
}

// Squad is the fall-through case, so a new List value needs its own branch here, in the const
// overload and in noun().
std::map<std::string, SpawnerKind>& LevelSpawners::kinds(List list) {
    return list == List::Enemies   ? Enemies
           : list == List::Targets ? Targets
           : list == List::Props   ? Props
                                   : Squad;
}

const std::map<std::string, SpawnerKind>& LevelSpawners::kinds(List list) const {
    return list == List::Enemies   ? Enemies
           : list == List::Targets ? Targets
           : list == List::Props   ? Props
                                   : Squad;
}

const std::string& LevelSpawners::default_type(List list) {
    static const std::string none;
    return list == List::Enemies ? DefaultEnemy : list == List::Targets ? DefaultTarget : none;
}

const char* LevelSpawners::noun(List list) {
    return list == List::Enemies   ? "enemy"
           : list == List::Targets ? "target"
           : list == List::Props   ? "prop"
                                   : "squad";
}

LevelSpawners& LevelSpawners::Current() {
    if (eng::Engine::has_current()) return eng::Engine::current().subsystem<LevelSpawners>();
    // Built on first use and shared by later calls made without an engine, so changes to it
    // persist between them.
    static LevelSpawners game_kinds;
    return game_kinds;
}

}  // namespace game
