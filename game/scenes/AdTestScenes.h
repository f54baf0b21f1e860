#pragma once
#include "engine/core/scene.h"

namespace game {

// The ad test menu (one button per ad-layer operation) and its two test scenes; registered
// only when the run has the developer switch.
void build_menu_sample_scene(eng::Scene& s);
void build_level_selection_sample_scene(eng::Scene& s);
void build_ads_check_scene(eng::Scene& s);

}  // namespace game
