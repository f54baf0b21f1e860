// A person takes a cover point or mans a mounted gun by walking onto it with the keys and letting
// go. The keys' smoothing glides the soldier on for a moment after that; it must not carry him
// off a point he stopped on. Every shipped gun pad and level 1's cover points, through the keys.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "game/content/LevelFile.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/MountedGun.h"
#include "support/harness.h"

namespace {

using namespace game;
using eng::Vec3;

struct StopOnPoint : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override { begin_run(h.engine()); }
    void play(const std::string& scene, int level) {
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(level);
        ASSERT_TRUE(eng::Scenes::load(scene));
        h.step(3);
        ASSERT_TRUE(TPS_Controls::myScript);
        ASSERT_EQ(TPS_Controls::myScript->Controls, ControlsType::PC);
    }
    TPS_Controls& player() { return *TPS_Controls::myScript; }
    Vec3 at() { return player().Character->transform().position(); }
    static float apart(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    // Faces `yaw` three metres short of `point` (and `aside` metres to its right), holds W and
    // lets go once `stop` says so, then waits a second.
    void walk_onto(Vec3 point, float yaw, float aside, const std::function<bool()>& stop) {
        auto* rig = player().CameraHolder->get_component<FreeCameraLook>();
        ASSERT_TRUE(rig);
        rig->lookAngle = yaw;
        const eng::Quat facing = eng::euler(0, yaw, 0);
        Vec3 from = point - facing * eng::vec3::forward * 3.0f + facing * eng::vec3::right * aside;
        from.y = at().y;
        player().Character->transform().set_position(from);
        h.step(2);
        eng::Input::inject_key(eng::Key::W, true);
        for (int i = 0; i < 600 && !stop(); ++i) h.step();
        eng::Input::inject_key(eng::Key::W, false);
        h.run_for(1.0f);
    }
    // Stops once the soldier's centre is `past` metres beyond `point` along his way.
    std::function<bool()> past(Vec3 point, float yaw, float metres) {
        return [this, point, yaw, metres] {
            return glm::dot(at() - point, eng::euler(0, yaw, 0) * eng::vec3::forward) >= metres;
        };
    }
};

// (scene, level) of every shipped level with a prop of `type`.
std::vector<std::pair<std::string, int>> shipped_levels_with(const std::string& type) {
    std::vector<std::pair<std::string, int>> out;
    for (const char* scene : {"1_Mud_Envi", "2_Military_Envi", "3_City_Envi"}) {
        auto file = load_level_file(level_file_path(scene), scene);
        EXPECT_TRUE(file) << file.error.text();
        if (!file) continue;
        for (const LevelDef& level : file.file->levels)
            for (const auto& prop : level.props)
                if (prop.value("type", "") == type) {
                    out.emplace_back(scene, level.level);
                    break;
                }
    }
    return out;
}

TEST_F(StopOnPoint, EveryShippedMountedGunIsMannedFromOnOrBesideItsPad) {
    const auto levels = shipped_levels_with("mounted_gun");
    EXPECT_GE(levels.size(), 8u);
    struct Stop {
        const char* how;
        float aside, past;
    };
    // The yellow disc is 0.45 in radius and the soldier 0.35: on it past its middle, or stopped
    // a hand's width beside it.
    const Stop stops[] = {{"on the disc", 0, 0.4f}, {"beside the disc", 0.9f, 0}};
    for (const auto& [scene, level] : levels)
        for (const Stop& stop : stops) {
            SCOPED_TRACE(scene + " level " + std::to_string(level) + ", " + stop.how);
            play(scene, level);
            std::vector<eng::GameObject*> pads;
            for (auto* p : eng::find_all_with_tag("VulcanGun_Point"))
                if (p->active_in_hierarchy()) pads.push_back(p);
            ASSERT_EQ(pads.size(), 1u);  // a gun is taken once per level
            eng::GameObject* pad = pads[0];
            auto* gun = pad->transform().parent()->game_object().get_component<MountedGun>();
            ASSERT_TRUE(gun);
            const Vec3 centre = pad->transform().position();
            const float yaw = pad->transform().euler_angles().y;
            walk_onto(centre, yaw, stop.aside, past(centre, yaw, stop.past));
            EXPECT_TRUE(gun->Is_VulcanActive);
            EXPECT_FALSE(player().Is_AbleToVulcanGun);
            EXPECT_LT(apart(at(), centre), 0.05f);  // put on the pad, and he stays there
            EXPECT_FALSE(player().PlayerCamera->get_component<eng::Camera>()->enabled());
        }
}

TEST_F(StopOnPoint, EveryCoverPointOfLevelOneTakesASoldierWhoStopsOnIt) {
    play("1_Mud_Envi", 1);
    std::vector<std::string> names;
    for (auto* p : eng::find_all_with_tag("CrouchPoint"))
        if (p->active_in_hierarchy()) names.push_back(p->name);
    ASSERT_EQ(names.size(), 6u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        play("1_Mud_Envi", 1);
        eng::GameObject* point = nullptr;
        for (auto* p : eng::find_all_with_tag("CrouchPoint"))
            if (p->name == name && p->active_in_hierarchy()) point = p;
        ASSERT_TRUE(point);
        // Facing the sandbags the point lies behind, let go half a metre past its middle (its
        // trigger reaches 0.6 beyond it).
        const Vec3 centre = point->transform().position();
        walk_onto(centre, 0, 0, past(centre, 0, 0.5f));
        EXPECT_EQ(player().PlayerState, PlayerStates::Crouch);
        EXPECT_FALSE(player().Is_AbleToCrouch);
        EXPECT_LT(apart(at(), centre), 0.05f);
    }
}

}  // namespace
