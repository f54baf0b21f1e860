#pragma once
#include "engine/core/scene.h"

namespace game {

// The menu scene as it stands until the full menus arrive: a title and one button per level;
// the open ones (up to the highest unlocked level) start that level through the loading scene.
void build_menu_scene(eng::Scene& s);

// What a level button does: choose the level, pick its scene and go through the loading page.
void StartLevelFromMenu(int level);

}  // namespace game
