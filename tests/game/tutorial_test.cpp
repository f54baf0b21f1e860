// The level-1 tutorial on the real level scene: each step shows one hint and only its controls,
// and ends on the player's own action, never on another step's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "game/hud/HelpManager.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/TimerScript.h"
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
        auto help = HelpManager::myScript.ref();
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
        auto help = HelpManager::myScript.ref();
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

// A desktop player through the keys and the mouse only: look, walk to the right-hand cover point
// behind the first sandbags and let go on it, fire. The level clock stands while a hint shows,
// so the lessons cannot lose the level.
TEST(TutorialByKeys, ADesktopPlayerFinishesItWhileTheClockStands) {
    eng::test::Harness h;
    StaticVariables::set_iHelpDone(1);
    StaticVariables::set_mi_CurrentLevel(1);
    begin_run(h.engine());
    ASSERT_TRUE(eng::Scenes::load("1_Mud_Envi"));
    h.step(3);
    auto help = HelpManager::myScript.ref();
    auto timer = TimerScript::myScript.ref();
    auto player = TPS_Controls::myScript.ref();
    ASSERT_TRUE(help && timer && player && help->Is_HelpNeed);
    const float clock = timer->TimerTimeInSec;
    eng::Transform& soldier = player->Character->transform();

    for (int i = 0; i < 60 && help->CurrentStep() == 1; ++i) {
        eng::drag_look_pads({20, 0});
        h.step();
    }
    ASSERT_EQ(help->CurrentStep(), 2);

    // The right-hand one of the two cover points nearest the start.
    std::vector<eng::GameObject*> points;
    for (auto* p : eng::find_all_with_tag("CrouchPoint"))
        if (p->active_in_hierarchy()) points.push_back(p);
    ASSERT_GE(points.size(), 2u);
    const eng::Vec3 start = soldier.position();
    std::sort(points.begin(), points.end(), [&](auto* a, auto* b) {
        return eng::distance(a->transform().position(), start) <
               eng::distance(b->transform().position(), start);
    });
    eng::GameObject* point =
        points[0]->transform().position().x > points[1]->transform().position().x ? points[0]
                                                                                  : points[1];
    const eng::Vec3 goal = point->transform().position();
    const eng::Vec3 way = glm::normalize(eng::Vec3{goal.x - start.x, 0, goal.z - start.z});
    const float yaw = std::atan2(way.x, way.z) * eng::kRad2Deg;
    // Turn with the mouse until the view settles on the way there (the look is smoothed).
    for (int i = 0; i < 300; ++i) {
        eng::drag_look_pads(
            {std::clamp((yaw - soldier.euler_angles().y) * 0.5f, -10.0f, 10.0f), 0});
        h.step();
    }
    ASSERT_NEAR(soldier.euler_angles().y, yaw, 0.5f);
    // Walk on and let go half a metre past the point's middle, still on it.
    eng::Input::inject_key(eng::Key::W, true);
    for (int i = 0; i < 900 && glm::dot(soldier.position() - goal, way) < 0.5f; ++i) h.step();
    eng::Input::inject_key(eng::Key::W, false);
    h.run_for(1.0f);
    EXPECT_EQ(player->PlayerState, PlayerStates::Crouch);
    ASSERT_EQ(help->CurrentStep(), 4);
    EXPECT_FLOAT_EQ(timer->TimerTimeInSec, clock);
    EXPECT_EQ(timer->Text_Time->text, TimerScript::FormatTime(clock));  // shown, standing

    eng::Input::inject_key(eng::Key::F, true);
    h.step(3);
    eng::Input::inject_key(eng::Key::F, false);
    h.run_for(1.0f);
    EXPECT_EQ(help->CurrentStep(), 0);
    EXPECT_LT(timer->TimerTimeInSec, clock - 0.5f);  // the clock runs once they are done
}

// The hints lie above the play area's controls and under every page, and go when the level
// ends; hiding every control includes the scope overlay.
TEST(TutorialScene, HintsLieUnderEveryPageGoAtTheEndAndHidingTheControlsHidesTheScope) {
    eng::test::Harness h;
    StaticVariables::set_iHelpDone(1);
    StaticVariables::set_mi_CurrentLevel(1);
    begin_run(h.engine());
    ASSERT_TRUE(eng::Scenes::load("1_Mud_Envi"));
    h.step(3);
    auto help = HelpManager::myScript.ref();
    auto hud = PlayAreaManager::myScript.ref();
    ASSERT_TRUE(help && hud);
    eng::Transform& hints = help->transform();
    eng::Transform* canvas = hints.parent();
    ASSERT_TRUE(canvas);
    EXPECT_GT(hints.sibling_index(), hud->mg_PlayArea->transform().sibling_index());
    for (const char* page : {"mg_Pause", "Obj_LC", "Obj_LF", "mg_Revive", "mg_Help", "VideoPopUps",
                             "LevelComplete", "LevelFail"}) {
        SCOPED_TRACE(page);
        eng::Transform* t = nullptr;
        for (eng::Transform* c : canvas->children())
            if (c->game_object().name == page) t = c;
        ASSERT_TRUE(t);
        EXPECT_GT(t->sibling_index(), hints.sibling_index());
    }

    // Once the level has ended its result page shows without a hint.
    ASSERT_TRUE(help->SwipeToRotateHelpObj->active_self());
    GameManager::myScript->LevelWin_Call(0);
    h.step(2);
    EXPECT_FALSE(help->SwipeToRotateHelpObj->active_self());

    set_active(hud->SniperScope, true);
    help->OffAllControls();
    EXPECT_FALSE(hud->SniperScope->active_self());
    set_active(hud->SniperScope, true);
    help->ShowHelp_SwipeRotate();
    EXPECT_FALSE(hud->SniperScope->active_self());
}

}  // namespace tutorial_tests
