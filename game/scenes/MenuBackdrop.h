#pragma once
#include "engine/core/draw_hook.h"
#include "engine/core/scene.h"

namespace game {

// Sways its camera slowly to and fro round a point, looking at it: the menu's backdrop
// drifting. Only the picture moves, on scene time.
class CameraDrift : public eng::DrawHook {
public:
    eng::Vec3 Focus{0, 1, 0};
    float Radius = 5;
    float Height = 1.2f;
    float Angle = 215;  // degrees round the focus (0: on its +z side)
    float Sway = 15;    // degrees either way
    float Period = 70;  // seconds of one sway
    void before_draw(float scene_time) override;
};

// Behind the menu pages: the surroundings of the level to be played (its scene's blocks and the
// level's own), lit by a low sun, with a few soldiers of the player's side at ease, seen by
// `camera` drifting round them. A level file that cannot be read leaves the sky alone.
void build_menu_backdrop(eng::Scene& scene, eng::GameObject& camera);

}  // namespace game
