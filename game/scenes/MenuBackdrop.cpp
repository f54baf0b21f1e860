/*
 * Stands a piece of a level behind the menu and sways the camera round it. The builder loads the
 * level file, takes its colours, sets up scenery and three posed soldiers, then adds a CameraDrift
 * aimed just ahead of them. The drift works the camera's position out afresh from the scene time
 * on each call, so it keeps no state between draws.
 */
#include "game/scenes/MenuBackdrop.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "game/content/LevelFile.h"
#include "game/enemies/EnemyState.h"
#include "game/scenes/LevelScene.h"
#include "game/soldiers/SoldierBody.h"
#include "game/soldiers/SoldierPose.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"

namespace game {

void CameraDrift::before_draw(float t) {
    // Time 0 gives Angle itself; with the default values the swing peaks 15 degrees to either
    // side, at 17.5 and 52.5 seconds.
    float a = (Angle + Sway * std::sin(t / Period * 6.2831853f)) * eng::kDeg2Rad;
    eng::Vec3 at = Focus + eng::Vec3{std::sin(a) * Radius, Height, std::cos(a) * Radius};
    transform().set_position(at);
    transform().look_at(Focus);
}

void build_menu_backdrop(eng::Scene& s, eng::GameObject& camera) {
    std::string scene = StaticVariables::SceneForLevel(StaticVariables::mi_CurrentLevel());
    if (scene.empty()) scene = SceneNames::MudEnvi;
    auto res = load_level_file(level_file_path(scene), scene);
    // Leaving here also skips the drift, so the camera stays where the caller put it.
    if (!res) {
        eng::Log::warning("menu backdrop: " + res.error.text());
        return;
    }
    const LevelFile& file = *res.file;
    if (file.sky) s.sky_color = *file.sky;
    if (file.ground) s.ground_color = *file.ground;
    s.light_direction = {-0.55f, -0.65f, 0.5f};
    s.sun_color = {1.0f, 0.88f, 0.72f, 1};
    s.fog_start = 20;

    auto* root = s.create("Backdrop");
    build_scenery(s, file.geometry, &root->transform());
    const LevelDef* level = file.find(StaticVariables::mi_CurrentLevel());
    // A level the file does not hold falls back to its first one; with no levels at all, the focus
    // stays near the origin.
    if (!level && !file.levels.empty()) level = &file.levels.front();
    eng::Vec3 focus{0, 1, 0};
    float yaw = 0;
    if (level) {
        build_scenery(s, level->geometry, &root->transform());
        focus = level->start.position + eng::Vec3{0, 1.0f, 0};
        yaw = level->start.yaw;
    }

    // Three of the player's side at the start point: one on watch, one kneeling, one at ease.
    struct Figure {
        eng::Vec3 offset;
        float turn;
        EnemyState state;
    };
    const Figure figures[] = {{{0, 0, 0}, 0, EnemyState::StandandFire},
                              {{1.6f, 0, -0.8f}, 25, EnemyState::Crouch},
                              {{-1.5f, 0, -1.2f}, -30, EnemyState::Idle}};
    const eng::Quat facing = eng::euler(0, yaw, 0);
    int i = 0;
    for (const Figure& f : figures) {
        auto* o = s.create("Squad_" + std::to_string(i), &root->transform());
        // The focus lies 1 above the start point, so 1 comes off again for the feet. Turning the
        // offset by the facing keeps the group's shape at any yaw.
        o->transform().set_position(focus - eng::Vec3{0, 1, 0} + facing * f.offset);
        o->transform().set_rotation(facing * eng::euler(0, f.turn, 0));
        o->add_component<eng::Animator>()->set_integer("AnimCount", int(f.state));
        o->add_component<SoldierAnimator>();
        BuildSoldierBody(s, o->transform(), "Body", SoldierLook::Squad(i), true);
        ++i;
    }

    auto* drift = camera.add_component<CameraDrift>();
    // From behind the squad's right shoulder, looking down the level past them.
    drift->Focus = focus + facing * eng::Vec3{0, 0.1f, 4};
    // At yaw 0, 200 degrees puts the camera about 7.5 back from a focus 4 ahead, so some 3.5
    // behind the start point.
    drift->Angle = yaw + 200;
    drift->Radius = 8;
    // Places the camera at once, without waiting for the first draw.
    drift->before_draw(0);
}

}  // namespace game
