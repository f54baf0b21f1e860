#pragma once
// The menu's reward pop-ups (daily gift, offline earnings, gift box, coins added) with their
// claim dates, and the rate, share and update pages with the main menu's rate button.
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

void build_reward_pages(eng::Scene& s, eng::Transform* canvas);
// `main_body`: where the rate button goes (the main menu's page body).
void build_rate_share_pages(eng::Scene& s, eng::Transform* canvas, eng::Transform* main_body);

}  // namespace game
