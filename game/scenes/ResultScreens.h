#pragma once
// The animated result screens of the game-manager path, the video offers and the tutorial
// hints of a level scene.
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace eng {
class Text;
}

namespace game {

// The title burst, stars, statistic panels and bottom bar of `page`, with its `Tween_LC`.
void build_level_complete_screen(eng::Scene& s, eng::GameObject* page);
// The title, mask and bottom panel of `page` with its `Tween_LF`; returns the reason line.
eng::Text* build_level_fail_screen(eng::Scene& s, eng::GameObject* page);
// The time and life offers on the HUD canvas, with the control that opens the time offer.
void build_video_offers(eng::Scene& s, eng::Transform* canvas);
// The four tutorial hints on the HUD canvas; `blocker` bars the way during the first steps.
void build_tutorial(eng::Scene& s, eng::Transform* canvas, eng::GameObject* blocker);

}  // namespace game
