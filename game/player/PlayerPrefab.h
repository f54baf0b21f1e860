#pragma once
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

// What the player template made, for the level builder to wire up.
struct PlayerRig {
    eng::Ref<eng::GameObject> player;         // tag "Player": controller, health, agent
    eng::Ref<eng::GameObject> camera_holder;  // the camera rig
    eng::Ref<eng::GameObject> camera;         // the player camera
    eng::Ref<eng::GameObject> hud_canvas;     // the play-area HUD canvas
    eng::Ref<eng::GameObject> timer_label;    // HUD label for the level timer
    eng::Ref<eng::GameObject> grenade_label;  // HUD labels for the throwable stocks
    eng::Ref<eng::GameObject> fire_bottle_label;
    eng::Ref<eng::GameObject> move_stick;  // touch controls
    eng::Ref<eng::GameObject> look_pad;
    eng::Ref<eng::GameObject> look_pad2;
    eng::Ref<eng::GameObject> fire_control;
};

// The soldier with its guns, the camera rig, and the HUD canvas with crosshair and health bar,
// placed at `position` facing `yaw` degrees. Reads the selected gun from the preference store.
PlayerRig build_player(eng::Scene& scene, const eng::Vec3& position, float yaw);

// The desktop choice "Step sideways with A/D" on a settings page: its caption, and a button
// showing ON or OFF that switches and stores it. Returns the button.
eng::GameObject* build_step_sideways_toggle(eng::Scene& scene, eng::Transform* parent,
                                            eng::Vec2 caption_pos, eng::Vec2 button_pos,
                                            eng::Vec2 button_size, int font_size);

}  // namespace game
