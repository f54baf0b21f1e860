// A person takes a cover point or mans a mounted gun by walking onto it with the keys and letting
// go. The keys' smoothing glides the soldier on for a moment after that; it must not carry him
// off a point he stopped on. Every shipped gun pad and level 1's cover points, through the keys.
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/LevelFile.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/MountedGun.h"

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

    // Faces `yaw` three metres short of `point`, holds W and lets go once the soldier's centre
    // is `past` metres beyond the point's centre, then waits a second.
    void walk_onto(Vec3 point, float yaw, float past) {
        auto* rig = player().CameraHolder->get_component<FreeCameraLook>();
        ASSERT_TRUE(rig);
        rig->lookAngle = yaw;
        const Vec3 ahead = eng::euler(0, yaw, 0) * eng::vec3::forward;
        Vec3 from = point - ahead * 3.0f;
        from.y = at().y;
        player().Character->transform().set_position(from);
        h.step(2);
        eng::Input::inject_key(eng::Key::W, true);
        for (int i = 0; i < 600 && glm::dot(at() - point, ahead) < past; ++i) h.step();
        eng::Input::inject_key(eng::Key::W, false);
        h.run_for(1.0f);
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

TEST_F(StopOnPoint, EveryShippedMountedGunIsMannedFromItsPadByLettingGoOfTheKeys) {
    const auto levels = shipped_levels_with("mounted_gun");
    EXPECT_GE(levels.size(), 8u);
    for (const auto& [scene, level] : levels) {
        SCOPED_TRACE(scene + " level " + std::to_string(level));
        play(scene, level);
        std::vector<eng::GameObject*> pads;
        for (auto* p : eng::find_all_with_tag("VulcanGun_Point"))
            if (p->active_in_hierarchy()) pads.push_back(p);
        ASSERT_EQ(pads.size(), 1u);  // a gun is taken once per level
        eng::GameObject* pad = pads[0];
        auto* gun = pad->transform().parent()->game_object().get_component<MountedGun>();
        ASSERT_TRUE(gun);
        // Let go with the soldier still on the yellow disc (0.45 in radius), past its middle.
        walk_onto(pad->transform().position(), pad->transform().euler_angles().y, 0.4f);
        EXPECT_TRUE(gun->Is_VulcanActive);
        EXPECT_FALSE(player().Is_AbleToVulcanGun);
        EXPECT_LT(apart(at(), pad->transform().position()), 0.05f);  // and he stays put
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
        // Facing the sandbags the point lies behind; let go half a metre past its middle.
        walk_onto(point->transform().position(), 0, 0.5f);
        EXPECT_EQ(player().PlayerState, PlayerStates::Crouch);
        EXPECT_FALSE(player().Is_AbleToCrouch);
        EXPECT_LT(apart(at(), point->transform().position()), 0.05f);
    }
}

}  // namespace
