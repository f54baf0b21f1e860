#include "game/enemies/Enemy_GranedeManager.h"

#include "engine/core/log.h"

namespace game {

// The projectile and its flight come with the grenadier's throw; until then a throw plays its
// animation without one.
void Enemy_GranedeManager::Enemy_GrenadeActivate() {
    eng::Log::debug(eng::str("'", game_object().name, "' throws without a projectile"));
}

}  // namespace game
