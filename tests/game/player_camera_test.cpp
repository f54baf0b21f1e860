/*
 * Checks how the look camera turns pad drags into yaw and tilt, and when it has to ignore them.
 * The fixture makes the controls, HUD, pads, crosshair and tagged target first; build() then adds
 * the rig, runs one frame and releases it. Tests push deltas through drag() and read the angles
 * back from the rig and its transforms. With smoothing at 0 the expected numbers work out to 1.5
 * degrees per unit of delta per frame, so they can be checked by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/input/touch_controls.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/hud/PlayAreaManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/Crosshair.h"
#include "game/weapons/CrosshairManager.h"
#include "game/weapons/MountedGun.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

// Models only the manned flag, so a test can switch the gun between manned and unmanned with
// nothing fired or rotated.
struct RigTestMountedGun : MountedGun {
    void ActivateVulcan() override { Is_VulcanActive = true; }
    void DeactivateVulcan() override { Is_VulcanActive = false; }
    void VulcanFire() override {}
    void GunDownRotate() override {}
};

// A rig (rig > pivot > offset > camera) turning a target, with two look pads.
struct CameraRigTest : ::testing::Test {
    eng::test::Harness h;
    GameObject* target = nullptr;
    // Null until build() runs, so a test has to call build() before it touches the rig.
    FreeCameraLook* rig = nullptr;
    TouchPad* pad = nullptr;
    TouchPad* pad2 = nullptr;
    TPS_Controls* player = nullptr;
    PlayAreaManager* hud = nullptr;
    Crosshair* cross = nullptr;

    void SetUp() override {
        // Static state outlives a single test, so it is set again here before the components
        // exist.
        StaticVariables::set_iHelpDone(1);
        player = h.create("Controller")->add_component<TPS_Controls>();
        hud = h.create("HUD")->add_component<PlayAreaManager>();
        pad = h.create("Pad")->add_component<TouchPad>();
        pad2 = h.create("Pad2")->add_component<TouchPad>();
        GameObject* c = h.create("Crosshair");
        c->add_component<RectTransform>();
        cross = c->add_component<Crosshair>();
        auto* sel = h.create("Selector")->add_component<CrosshairManager>();
        sel->crosshairs = {cross};
        target = h.create("Target");
        // The rig is not handed its target but finds it by this tag, so the tag has to be in place
        // before build() runs a frame.
        target->tag = "Player";
    }
    void build(GameObject* parent = nullptr) {
        GameObject* r = h.create("Rig", parent ? &parent->transform() : nullptr);
        GameObject* pv = h.create("Pivot", &r->transform());
        GameObject* off = h.create("Offset", &pv->transform());
        h.create("Camera", &off->transform())->add_component<Camera>();
        rig = r->add_component<FreeCameraLook>();
        rig->Swipe_JoyStick = &pad->game_object();
        rig->Swipe_JoyStick2 = &pad2->game_object();
        // Without easing each delta reaches the angles in full, which is what makes exact expected
        // values possible.
        rig->turnsmoothing = 0;
        h.step();
        rig->Is_StartCam = true;
    }
    // A pad's value is read by the frame after its pointer events, hence the extra step.
    void drag(TouchPad* p, Vec2 v, int frames = 1) {
        // Each frame gets its own delta, so they add up: {100, 0} over 5 frames turns the rig by 5
        // * 100 * 1.5 = 750 degrees.
        for (int i = 0; i < frames; ++i) {
            p->inject_delta(v);
            h.step();
        }
        h.step();
    }
};

TEST_F(CameraRigTest, FindsItsPartsAndTurnsOnlyOncePlaced) {
    build();
    EXPECT_EQ(rig->pivot->name, "Pivot");
    EXPECT_EQ(rig->cam->name, "Camera");
    EXPECT_EQ(rig->target.get(), target);  // found by its tag
    rig->Is_StartCam = false;
    drag(pad, {10, 0}, 5);
    EXPECT_FLOAT_EQ(rig->lookAngle, 0);
    rig->lookAngle = 30;  // the level start's yaw
    rig->Is_StartCam = true;
    // 30 + 2 * 1.5 = 33, so the five earlier drags of 10 were dropped while Is_StartCam was false,
    // not saved up.
    drag(pad, {2, 0});
    EXPECT_FLOAT_EQ(rig->lookAngle, 33);
    EXPECT_NEAR(target->transform().euler_angles().y, 33, 1e-3f);
    EXPECT_NEAR(rig->transform().euler_angles().y, 33, 1e-3f);
}

TEST_F(CameraRigTest, PlayerTiltIsClampedYawIsNot) {
    build();
    // A positive y lowers the tilt angle. Ten frames of 20 ask for 300 degrees each way, enough to
    // hit both limits, -45 and 75.
    drag(pad, {0, 20}, 10);
    EXPECT_FLOAT_EQ(rig->tiltAngle, -45);
    drag(pad, {0, -20}, 10);
    EXPECT_FLOAT_EQ(rig->tiltAngle, 75);
    EXPECT_NEAR(rig->pivot->transform().local_euler_angles().x, 75, 1e-3f);
    drag(pad, {100, 0}, 5);
    EXPECT_FLOAT_EQ(rig->lookAngle, 750);
}

TEST_F(CameraRigTest, MountedGunRigClampsYawAndTurnsOnlyWhileManned) {
    GameObject* mount = h.create("Mount");
    auto* gun = mount->add_component<RigTestMountedGun>();
    build(mount);
    rig->PlayerType = FreeCameraLook::PlayerTypes::VulcanGun;
    // Three drags of 30 ask for 135 degrees. Unmanned, the rig stays at 0; manned, the same drags
    // stop at 45.
    drag(pad, {30, 0}, 3);
    EXPECT_FLOAT_EQ(rig->lookAngle, 0);
    gun->ActivateVulcan();
    drag(pad, {30, 0}, 3);
    EXPECT_FLOAT_EQ(rig->lookAngle, 45);
    drag(pad, {-30, 30}, 6);
    EXPECT_FLOAT_EQ(rig->lookAngle, -45);
    EXPECT_FLOAT_EQ(rig->tiltAngle, -45);
}

TEST_F(CameraRigTest, FireHeldChoosesTheSecondPad) {
    build();
    hud->Is_OnFireButton = true;
    drag(pad2, {4, 0});
    EXPECT_FLOAT_EQ(rig->lookAngle, 6);
    // With keyboard controls the first pad is ignored while fire is held...
    player->Controls = ControlsType::PC;
    // The 6 left by the second pad must not change here; in the phone case below the same drag
    // adds another 4 * 1.5.
    drag(pad, {4, 0});
    EXPECT_FLOAT_EQ(rig->lookAngle, 6);
    // ...on a phone it turns the camera while the second pad is still.
    player->Controls = ControlsType::Mobile;
    drag(pad, {4, 0});
    EXPECT_FLOAT_EQ(rig->lookAngle, 12);
}

TEST_F(CameraRigTest, FrozenDuringTheAutomaticRun) {
    build();
    player->mb_CanAutoMove = true;
    drag(pad, {10, 10}, 3);
    EXPECT_FLOAT_EQ(rig->lookAngle, 0);
    EXPECT_FLOAT_EQ(rig->tiltAngle, 0);
}

TEST_F(CameraRigTest, StrongLookInputWigglesTheCrosshair) {
    build();
    // The two drags bracket the level at which the crosshair reacts: 0.15 is too weak, 0.25 is
    // enough.
    drag(pad, {0.15f, 0});
    EXPECT_FALSE(cross->wiggle);
    drag(pad, {0.25f, 0});
    EXPECT_TRUE(cross->wiggle);
}

TEST_F(CameraRigTest, SmoothingFollowsTheInput) {
    build();
    rig->turnsmoothing = 0.1f;
    rig->smoothYvelocity = 0;
    // One delta and two frames: smoothX has left 0 but had no time to arrive at 1.
    pad->inject_delta({1, 0});
    h.step(2);
    EXPECT_GT(rig->smoothX, 0);
    EXPECT_LT(rig->smoothX, 1);
    for (int i = 0; i < 60; ++i) {
        // Injected anew every frame, so the input holds at 1 while smoothX closes in on it.
        pad->inject_delta({1, 0});
        h.step();
    }
    EXPECT_NEAR(rig->smoothX, 1, 0.01f);
}

// Pause, videos and the help panel stop the clock; the view stays where it was, whether the look
// was still easing out (smoothing) or the pad is dragged meanwhile.
TEST_F(CameraRigTest, AStoppedClockStopsTheLook) {
    for (float smoothing : {0.1f, 0.0f}) {
        SCOPED_TRACE(smoothing);
        build();
        rig->turnsmoothing = smoothing;
        drag(pad, {1, 1}, 10);
        ASSERT_NE(rig->lookAngle, 0);
        Time::set_time_scale(0);
        const float yaw = rig->lookAngle, tilt = rig->tiltAngle;
        for (int i = 0; i < 120; ++i) {
            // With smoothing the pad rests, so only leftover easing could move the view; without
            // smoothing only a drag could. Each pass tests one of the two.
            if (smoothing == 0) pad->inject_delta({3, 3});
            h.step();
        }
        EXPECT_FLOAT_EQ(rig->lookAngle, yaw);
        EXPECT_FLOAT_EQ(rig->tiltAngle, tilt);
        // The time scale is static, so it has to be back at 1 before the next pass builds its rig.
        Time::set_time_scale(1);
        drag(pad, {1, 0}, 5);
        EXPECT_GT(rig->lookAngle, yaw);  // the look comes back with the clock
        // The next pass builds a new rig on the same pads and target, so this one goes first, with
        // a frame in between.
        eng::destroy(&rig->game_object());
        h.step();
    }
}

}  // namespace
