/*
 * Restarts the current scene by loading its own name again.
 */
#include "game/hud/RetryCS.h"

#include "engine/core/scenes.h"

namespace game {

void RetryCS::LoadScene() {
    eng::Scenes::load(eng::Scenes::active_name());
}

}  // namespace game
