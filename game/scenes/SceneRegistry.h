#pragma once
#include <string>

#include "engine/core/scene.h"

namespace game {

// Registers every scene of the game with its build index.
void register_scenes(eng::SceneManager& scenes);

// Empty when the scene's content file (if it has one) is sound, else what is wrong with it,
// naming the file and the field.
std::string check_scene_content(const std::string& scene);

}  // namespace game
