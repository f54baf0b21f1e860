/*
 * Bakes the scene's navigation mesh when the component starts, keeps whether it worked and logs a
 * failure.
 */
#include "game/scenes/LevelNavBake.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/navigation.h"

namespace game {

void LevelNavBake::start() {
    baked = eng::Navigation::bake(game_object().scene()) != nullptr;
    if (!baked) eng::Log::error("navigation mesh bake failed for " + game_object().scene().name());
}

}  // namespace game
