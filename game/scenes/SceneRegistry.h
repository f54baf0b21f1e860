#pragma once
#include "engine/core/scene.h"

namespace game {

// Registers every scene of the game with its build index.
void register_scenes(eng::SceneManager& scenes);

}  // namespace game
