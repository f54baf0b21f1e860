#pragma once
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/content/LevelFile.h"

namespace game {

// Builds a level scene from its checked file: static geometry, every level's content (switched
// off until the level manager picks one), start points, managers, player, camera and HUD.
void build_level_scene(eng::Scene& scene, const LevelFile& file);
// Reads content/levels/<scene name>.json and builds it (or the custom level set for the scene
// and the current level). A bad file is logged with its path and field, and the scene gets only
// a camera.
void build_level_scene_from_file(eng::Scene& scene);
// The blocks of a level file as they stand in a level (with their colliders and materials), for
// scenes that show a level's surroundings.
std::vector<eng::GameObject*> build_scenery(eng::Scene& scene,
                                            const std::vector<GeometryDef>& blocks,
                                            eng::Transform* parent = nullptr);

}  // namespace game
