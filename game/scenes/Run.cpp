/*
 * Resets the run-only statics first, then registers the scenes and squad templates on the given
 * engine.
 */
#include "game/scenes/Run.h"

#include "game/scenes/SceneRegistry.h"
#include "game/squad/SquadPrefab.h"
#include "game/state/StaticVariables.h"

namespace game {

void begin_run(eng::Engine& engine) {
    StaticVariables::ResetRunOnly();
    register_scenes(engine.scenes());
    register_squad_templates(engine);
}

}  // namespace game
