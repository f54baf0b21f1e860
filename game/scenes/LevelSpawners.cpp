/*
 * Collects the enemy, target and squad builders in one table on construction, and hands out the
 * engine's own instance, or a shared static one when no engine is current.
 */
#include "game/scenes/LevelSpawners.h"

#include "game/scenes/EnemyPrefab.h"
#include "game/scenes/SquadPrefab.h"
#include "game/scenes/TargetPrefab.h"

namespace game {

LevelSpawners::LevelSpawners() {
    register_enemy_spawners(*this);
    register_target_spawners(*this);
    register_squad_spawners(*this);
}

LevelSpawners& LevelSpawners::Current() {
    if (eng::Engine::has_current()) return eng::Engine::current().subsystem<LevelSpawners>();
    static LevelSpawners game_kinds;
    return game_kinds;
}

}  // namespace game
