#pragma once
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

class PlayAreaManager;

// What the HUD template made, for the player template and the level builder to wire up.
struct HudRig {
    eng::Ref<eng::GameObject> canvas;  // the play-area HUD canvas, with PlayAreaManager
    eng::Ref<PlayAreaManager> hud;
    eng::Ref<eng::GameObject> timer_label;    // label for the level timer
    eng::Ref<eng::GameObject> grenade_label;  // labels for the throwable stocks
    eng::Ref<eng::GameObject> fire_bottle_label;
    eng::Ref<eng::GameObject> move_stick;  // touch controls
    eng::Ref<eng::GameObject> look_pad;
    eng::Ref<eng::GameObject> fire_control;  // fires when pressed, aims when dragged
};

// The play-area HUD canvas: crosshair, enemy health bar and scope; health, targets and timer;
// the on-screen controls; the revive, level-complete, level-fail, pause and help pages.
HudRig build_hud(eng::Scene& scene);

}  // namespace game
