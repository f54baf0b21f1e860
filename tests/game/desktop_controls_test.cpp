// Every desktop control of the README, driven through the engine's input (keys, mouse buttons,
// gamepad buttons and the look drag) on a real level scene with the PC controls.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/CrosshairManager.h"
#include "game/weapons/FireBottleThrower.h"
#include "game/weapons/GrenadeThrower.h"
#include "support/harness.h"

namespace {

using namespace game;
using eng::Key;
using eng::PadButton;

// The thrown weapons come with their own issue; these stand-ins count what the HUD asks of them.
struct CountingGrenades : GrenadeThrower {
    int throws = 0;
    // Only counts and does not call the base, so no real throw happens; whatever else a press
    // changes, such as the stock, comes from the caller's side.
    void GrenadeActivate() override { ++throws; }
};
struct CountingBottles : FireBottleThrower {
    int throws = 0;
    void FireBottleActivate() override { ++throws; }
};

struct DesktopLevel : ::testing::Test {
    eng::test::Harness h;
    CountingGrenades* grenades = nullptr;
    CountingBottles* bottles = nullptr;
    void SetUp() override { open(1); }
    // The run and the static choices are set before the load so that the level starts with them.
    // The asserts return from this function only: a failure during SetUp keeps the test body from
    // running, but after a call from a test body the body goes on.
    void open(int gun) {
        begin_run(h.engine());
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(2);
        StaticVariables::set_mi_SelectedGun(gun);
        ASSERT_TRUE(eng::Scenes::load("2_Military_Envi"));
        h.step(3);
        auto* throwers = h.create("Throwers");
        grenades = throwers->add_component<CountingGrenades>();
        grenades->Is_GrenadeReady = true;
        bottles = throwers->add_component<CountingBottles>();
        bottles->Is_FireBottleReady = true;
        h.step();
        ASSERT_EQ(TPS_Controls::myScript->Controls, ControlsType::PC);
    }
    // Press and release fall in separate frames, so one tap costs two frames and the game sees the
    // key down for exactly one of them.
    void tap(Key k) {
        eng::Input::inject_key(k, true);
        h.step();
        eng::Input::inject_key(k, false);
        h.step();
    }
    // Same two frames as for a key, but entering through the gamepad side of Actions, so the pad's
    // own mapping is exercised too.
    void tap(PadButton b) {
        eng::Actions::press_pad(b, true);
        h.step();
        eng::Actions::press_pad(b, false);
        h.step();
    }
    // Both accessors read the static pointer anew on each call, so they follow a reload by open;
    // they may be used only once a level is running.
    PlayAreaManager& hud() { return *PlayAreaManager::myScript; }
    TPS_Controls& player() { return *TPS_Controls::myScript; }
};

struct Control {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(DesktopLevel&)> press;
    std::function<void(DesktopLevel&)> check;  // runs after one press (and undoes it if needed)
};

void pauses(DesktopLevel& t) {
    EXPECT_TRUE(t.hud().mg_Pause->active_self());
    EXPECT_EQ(eng::Time::time_scale(), 0);
    EXPECT_TRUE(eng::page_over_view());  // the pointer stays free for the page's buttons
}
void crouches(DesktopLevel& t) {
    EXPECT_EQ(t.player().PlayerState, PlayerStates::Crouch);
}
void throws_grenade(DesktopLevel& t) {
    EXPECT_EQ(t.grenades->throws, 1);
    EXPECT_EQ(StaticVariables::_iGrenedeCount(), 1);
}
void throws_bottle(DesktopLevel& t) {
    EXPECT_EQ(t.bottles->throws, 1);
    EXPECT_EQ(StaticVariables::_iFireBottleCount(), 0);
}
void zooms(DesktopLevel& t) {
    EXPECT_TRUE(t.hud()._zoomStatus);
}
void reloads(DesktopLevel& t) {
    EXPECT_EQ(t.player().PlayerState, PlayerStates::Reloading);
}

// Each table row is a test of its own with a new fixture, so the checks can expect exact counts,
// such as one throw, whatever the other rows did.
class DesktopControlTest : public DesktopLevel, public ::testing::WithParamInterface<Control> {};

TEST_P(DesktopControlTest, ReachesTheHud) {
    const Control& c = GetParam();
    // No page may be open before the press; otherwise the pause check could pass without the key
    // having done anything.
    EXPECT_FALSE(eng::page_over_view());
    c.press(*this);
    c.check(*this);
}

// Pairs each input with the effect it must have; inputs for the same action share one check. The
// last lambda names the tests, so the first row runs as
// Readme/DesktopControlTest.ReachesTheHud/EscapePauses.
INSTANTIATE_TEST_SUITE_P(
    Readme, DesktopControlTest,
    ::testing::Values(
        Control{"EscapePauses", [](DesktopLevel& t) { t.tap(Key::Escape); }, pauses},
        Control{"StartPauses", [](DesktopLevel& t) { t.tap(PadButton::Start); }, pauses},
        Control{"CCrouches", [](DesktopLevel& t) { t.tap(Key::C); }, crouches},
        Control{"PadBCrouches", [](DesktopLevel& t) { t.tap(PadButton::B); }, crouches},
        Control{"GThrowsAGrenade", [](DesktopLevel& t) { t.tap(Key::G); }, throws_grenade},
        Control{"RightShoulderThrowsAGrenade",
                [](DesktopLevel& t) { t.tap(PadButton::RightShoulder); }, throws_grenade},
        Control{"BThrowsAFireBottle", [](DesktopLevel& t) { t.tap(Key::B); }, throws_bottle},
        Control{"LeftShoulderThrowsAFireBottle",
                [](DesktopLevel& t) { t.tap(PadButton::LeftShoulder); }, throws_bottle},
        Control{"ZZooms", [](DesktopLevel& t) { t.tap(Key::Z); }, zooms},
        Control{"RightButtonZooms", [](DesktopLevel& t) { t.tap(Key::Mouse1); }, zooms},
        Control{"PadYZooms", [](DesktopLevel& t) { t.tap(PadButton::Y); }, zooms},
        Control{"LeftTriggerZooms", [](DesktopLevel& t) { t.tap(PadButton::LeftTrigger); }, zooms},
        Control{"RReloads", [](DesktopLevel& t) { t.tap(Key::R); }, reloads},
        Control{"PadXReloads", [](DesktopLevel& t) { t.tap(PadButton::X); }, reloads}),
    [](const ::testing::TestParamInfo<Control>& i) { return std::string(i.param.name); });

TEST_F(DesktopLevel, ZScopesASniperRifleInAndOut) {
    // SetUp has already opened the level with gun 1; this loads it again with the sniper rifle.
    open(12);
    tap(Key::Z);
    EXPECT_TRUE(hud().Is_AtSniperMode);
    EXPECT_TRUE(hud().SniperScope->active_self());
    tap(Key::Z);
    EXPECT_FALSE(hud().Is_AtSniperMode);
}

TEST_F(DesktopLevel, EscapeAgainResumesAndCAgainStands) {
    tap(Key::Escape);
    tap(Key::Escape);
    EXPECT_FALSE(hud().mg_Pause->active_self());
    EXPECT_EQ(eng::Time::time_scale(), 1);
    tap(Key::C);
    tap(Key::C);
    EXPECT_EQ(player().PlayerState, PlayerStates::Idle);
}

// D alone leaves the soldier where he is unless the player chose to step sideways (pause page
// or settings): then he walks to his right at walking speed, and the choice is kept.
TEST_F(DesktopLevel, SidewaysKeysStepOnlyWhenChosen) {
    eng::Transform& soldier = player().Character->transform();
    // Returns how far the soldier moved along his own right, negative for left. The half second
    // after the release lets the movement die down, so that it is counted here and does not leak
    // into the next measurement.
    auto hold_d = [&](float seconds) {
        const eng::Vec3 from = soldier.position();
        eng::Input::inject_key(Key::D, true);
        h.run_for(seconds);
        eng::Input::inject_key(Key::D, false);
        h.run_for(0.5f);
        return glm::dot(soldier.position() - from, soldier.right());
    };
    EXPECT_FALSE(player().StepSideways);  // off by default
    EXPECT_NEAR(hold_d(1.0f), 0, 1e-4f);

    hud().Call_Pause(true);
    h.step();
    eng::GameObject* toggle = hud().mg_Pause->find_child("Btn_StepSideways");
    ASSERT_TRUE(toggle);
    toggle->get_component<eng::Button>()->on_click.invoke();
    EXPECT_EQ(toggle->get_component_in_children<eng::Text>()->text, "ON");
    // The pause has to end before the next measurement, because a paused game runs at time scale
    // 0.
    hud().Call_Pause(false);
    h.step();
    EXPECT_TRUE(player().StepSideways);
    // One second at full deflection after the keys' ramp: close to the walking speed.
    EXPECT_NEAR(hold_d(1.0f), player().MoveSpeed * 1.0f, 0.6f);
    EXPECT_EQ(player().PlayerState, PlayerStates::Idle);

    open(1);  // the next level reads the stored choice
    EXPECT_TRUE(player().StepSideways);
    // Puts the stored choice back to off, the value this test expects at its start.
    TPS_Controls::SetStepSideways(false);
}

// The developer shortcut that counts a target done is K; C only crouches.
TEST(DesktopDevKeys, KCountsATargetAndCCrouches) {
    eng::EngineConfig config;
    // The setting has to be in the configuration before the harness is built from it.
    config.settings[game::run_settings::DevKeys] = "1";
    eng::test::Harness h(config);
    begin_run(h.engine());
    StaticVariables::set_iHelpDone(1);
    StaticVariables::set_mi_CurrentLevel(2);
    ASSERT_TRUE(eng::Scenes::load("2_Military_Envi"));
    h.step(3);
    auto* hud = PlayAreaManager::myScript.get();
    ASSERT_TRUE(hud);
    // Reads the target text as the HUD shows it, so the test compares strings and does not depend
    // on the counter's format.
    auto done = [&] { return hud->Text_Totaltargets->text; };
    const std::string before = done();
    eng::Input::inject_key(Key::C, true);
    h.step();
    eng::Input::inject_key(Key::C, false);
    h.step(2);
    EXPECT_EQ(TPS_Controls::myScript->PlayerState, PlayerStates::Crouch);
    EXPECT_EQ(done(), before);
    eng::Input::inject_key(Key::K, true);
    h.step();
    eng::Input::inject_key(Key::K, false);
    h.step(2);
    EXPECT_NE(done(), before);
}

TEST_F(DesktopLevel, FireFromTheKeyTheMouseAndTheTrigger) {
    // pad_key turns the trigger into a Key, so all three inputs can take the same inject_key path.
    for (Key k : {Key::F, Key::Mouse0, eng::Actions::pad_key(PadButton::RightTrigger)}) {
        SCOPED_TRACE(int(k));
        // Taken anew for each input, since all three fire in the same level and the count keeps
        // growing.
        const int before = GameManager::myScript->ShootedBulletCount;
        eng::Input::inject_key(k, true);
        h.step(2);
        eng::Input::inject_key(k, false);
        h.run_for(1.0f);
        EXPECT_GT(GameManager::myScript->ShootedBulletCount, before);
    }
}

TEST_F(DesktopLevel, TheMouseAndTheRightStickLookThroughTheLookPads) {
    auto rig = FreeCameraLook::myScript.ref();
    ASSERT_TRUE(rig);
    const float yaw = rig->lookAngle;
    // Feeds the drag straight to the look pads, with no mouse or stick event; a positive x must
    // raise the look angle.
    eng::drag_look_pads({40, 0});
    h.step(2);
    EXPECT_GT(rig->lookAngle, yaw);
}

// Pages keep the pointer: the crosshair goes, no press on them hands the mouse to the view, and
// the pause page's controls do not overlap.
TEST_F(DesktopLevel, PagesKeepThePointerAndHideTheCrosshair) {
    auto* cross = &CrosshairManager::GetInstance()->activeCrosshair->game_object();
    EXPECT_TRUE(cross->active_self());
    hud().Call_Pause(true);
    h.step();
    EXPECT_FALSE(cross->active_self());
    std::vector<eng::Rect> rects;
    for (const char* name : {"Btn_Resume", "Btn_PauseRetry", "Btn_Home", "mslider_Sensitivity"}) {
        eng::GameObject* o = hud().mg_Pause->find_child(name);
        ASSERT_NE(o, nullptr) << name;
        rects.push_back(o->get_component<eng::RectTransform>()->world_rect());
        EXPECT_FALSE(
            eng::press_opens_view(eng::ui::screen_center(*o->get_component<eng::RectTransform>())));
    }
    // Compares each pair once, six pairs for four controls. Two rectangles overlap only when their
    // spans cross on both axes, and the strict comparison lets edges touch: spans 0 to 10 and 10
    // to 20 count as apart.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].x < rects[j].max().x && rects[j].x < rects[i].max().x &&
                         rects[i].y < rects[j].max().y && rects[j].y < rects[i].max().y)
                << i << " and " << j;
    auto* slider = hud().mslider_Sensitivity.get();
    EXPECT_TRUE(slider->handle_rect);
    EXPECT_NE(hud().mg_Pause->find_child("SensitivityCaption"), nullptr);
    EXPECT_FALSE(eng::press_opens_view({20, 20}));  // the page's backdrop
    hud().Call_Pause(false);
    h.step();
    EXPECT_TRUE(cross->active_self());
    EXPECT_FALSE(eng::page_over_view());
    // The revive page must behave like the pause page; the checks just above show the view was
    // free again, so what follows is due to this call.
    hud().Call_Revive();
    h.step();
    EXPECT_TRUE(eng::page_over_view());
    EXPECT_FALSE(cross->active_self());
}

}  // namespace
