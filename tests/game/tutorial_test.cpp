// The level-1 tutorial on the real level scene: each step shows one hint and only its controls,
// and ends on the player's own action, never on another step's.
#include <gtest/gtest.h>

#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "game/hud/HelpManager.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/Run.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

namespace tutorial_tests {

using namespace game;

eng::EngineConfig tutorial_config(bool touch) {
    eng::EngineConfig c;
    if (touch) c.settings.emplace(run_settings::Touch, "1");
    return c;
}

struct Tutorial : ::testing::TestWithParam<bool> {
    eng::test::Harness h{tutorial_config(GetParam())};
    void play(int level) {
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(level);
        begin_run(h.engine());
        ASSERT_TRUE(eng::Scenes::load(level == 1 ? "1_Mud_Envi" : "2_Military_Envi"));
        h.step(3);
        help = HelpManager::myScript;
        hud = PlayAreaManager::myScript;
        ASSERT_TRUE(help && hud);
    }
    static bool on(const eng::Ref<eng::GameObject>& o) { return o && o->active_self(); }
    // Which hints show, in step order.
    std::string hints() const {
        std::string s;
        for (auto* o : {&help->SwipeToRotateHelpObj, &help->MoveJoyHelpObj, &help->CrouchHelpObj,
                        &help->FireHelpObj})
            s += on(*o) ? '1' : '0';
        return s;
    }
    eng::Ref<HelpManager> help;
    eng::Ref<PlayAreaManager> hud;
};

TEST_P(Tutorial, FourStepsEachEndingOnlyOnItsOwnAction) {
    play(1);
    auto* player = TPS_Controls::myScript.get();
    auto* look = FreeCameraLook::myScript.get();
    auto* gm = GameManager::myScript.get();
    ASSERT_TRUE(player && look && gm);
    ASSERT_TRUE(help->Is_HelpNeed);
    ASSERT_TRUE(help->ColliderObj);

    // Step 1: look. Only the look pad; a move or a shot does not end it.
    EXPECT_EQ(hints(), "1000");
    EXPECT_TRUE(help->ColliderObj->active_in_hierarchy());
    EXPECT_TRUE(on(hud->TouchPad));
    for (auto* o : {&hud->JoyStick_Movement, &hud->JoyStick_Fire, &hud->Btn_Grenade,
                    &hud->Btn_FireBottle, &hud->Btn_Reload, &hud->Btn_AssaultZoom})
        EXPECT_FALSE(on(*o));
    const std::string text =
        help->SwipeToRotateHelpObj->get_component_in_children<eng::Text>()->text;
    EXPECT_EQ(text, HelpManager::HintText(1, GetParam()));
    EXPECT_NE(text.find(GetParam() ? "Swipe" : "mouse"), std::string::npos);
    player->MoveDirInput = {0, 1, 0};
    gm->ShootedBulletCount += 1;
    help->update();
    EXPECT_EQ(help->CurrentStep(), 1);
    player->MoveDirInput = {0, 0, 0};
    look->lookAngle += 20;  // a look drag
    help->update();

    // Step 2: move. The stick shows; a look or a shot does not end it.
    EXPECT_EQ(hints(), "0100");
    EXPECT_TRUE(on(hud->JoyStick_Movement));
    look->lookAngle += 20;
    gm->ShootedBulletCount += 1;
    help->update();
    EXPECT_EQ(help->CurrentStep(), 2);
    player->MoveDirInput = {0, 0.8f, 0};
    help->update();
    player->MoveDirInput = {0, 0, 0};

    // Step 3: cover. Crouching away from a cover point is not taking cover.
    EXPECT_EQ(hints(), "0010");
    EXPECT_NE(help->CrouchHelpObj->get_component_in_children<eng::Text>()->text.find("cover"),
              std::string::npos);
    player->PlayerState = PlayerStates::Crouch;
    help->update();
    EXPECT_EQ(help->CurrentStep(), 3);
    eng::GameObject* point = eng::find_with_tag("CrouchPoint");
    ASSERT_TRUE(point);
    eng::Vec3 at = point->transform().position();
    at.y = player->Character->transform().position().y;
    player->Character->transform().set_position(at);
    help->update();

    // Step 4: fire. The blocker has gone; the fire control and reload show; a shot ends it.
    EXPECT_EQ(hints(), "0001");
    EXPECT_FALSE(help->ColliderObj->active_in_hierarchy());
    EXPECT_TRUE(on(hud->JoyStick_Fire));
    EXPECT_TRUE(on(hud->Btn_Reload));
    EXPECT_FALSE(on(hud->Btn_Grenade));  // hidden until another part shows it
    look->lookAngle += 20;
    help->update();
    EXPECT_EQ(help->CurrentStep(), 4);
    gm->ShootedBulletCount += 1;
    help->update();
    EXPECT_EQ(hints(), "0000");
    EXPECT_EQ(help->CurrentStep(), 0);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndTouch, Tutorial, ::testing::Values(false, true));

TEST(TutorialScene, OtherLevelsAndScenesWithoutABlockerShowNoHint) {
    {
        eng::test::Harness h;
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(2);
        begin_run(h.engine());
        ASSERT_TRUE(eng::Scenes::load("2_Military_Envi"));
        h.step(3);
        auto help = HelpManager::myScript;
        ASSERT_TRUE(help);
        EXPECT_FALSE(help->Is_HelpNeed);
        EXPECT_EQ(help->CurrentStep(), 0);
    }
    {
        // Level 1's blocker in the scene but level 2 chosen: the blocker stays off.
        eng::test::Harness h;
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(2);
        begin_run(h.engine());
        ASSERT_TRUE(eng::Scenes::load("1_Mud_Envi"));
        h.step(3);
        auto help = HelpManager::myScript;
        ASSERT_TRUE(help && help->ColliderObj);
        EXPECT_FALSE(help->ColliderObj->active_self());
        EXPECT_FALSE(help->Is_HelpNeed);
    }
    {
        // A tutorial without its blocker does nothing at all.
        eng::test::Harness h;
        begin_run(h.engine());
        auto* o = h.create("Help");
        auto* help = o->add_component<HelpManager>();
        auto* hint = h.create("Hint");
        help->SwipeToRotateHelpObj = hint;
        hint->set_active(false);
        h.step(2);
        EXPECT_FALSE(help->Is_HelpNeed);
        EXPECT_FALSE(hint->active_self());
    }
}

}  // namespace tutorial_tests
