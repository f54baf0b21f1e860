/*
 * Builds small scenes in the test harness and checks crosshair spread, marking and rotation, the
 * selector that switches between crosshairs, a relay that fires a sniper rifle, and camera input
 * taken from a touch drag. Each test has its own harness, and components are configured first,
 * then stepped, then read back through their public fields. Easing and rotation advance frame by
 * frame, so those results are checked against ranges rather than exact values.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/weapons/CamTouchInput.h"
#include "game/weapons/Crosshair.h"
#include "game/weapons/CrosshairManager.h"
#include "game/weapons/SniperManager.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

struct CrosshairTest : ::testing::Test {
    eng::test::Harness h;
    // The two parts point along (0, 1) and (1, 0), so a spread of 15 puts part 1 at (15, 0) and
    // shows up in the y of part 0.
    Crosshair* make(bool animated, const std::string& name = "Crosshair") {
        GameObject* o = h.create(name);
        o->add_component<RectTransform>();
        auto* c = o->add_component<Crosshair>();
        c->Is_NeedSpread = animated;
        for (Vec2 up : {Vec2{0, 1}, Vec2{1, 0}}) {
            GameObject* p = h.create("Part", &o->transform());
            p->add_component<RectTransform>();
            c->parts.push_back({p->add_component<Image>(), up});
        }
        return c;
    }
    static Vec2 part_pos(Crosshair* c, int i) {
        return c->parts[size_t(i)].image->get_component<RectTransform>()->anchored_position();
    }
};

TEST_F(CrosshairTest, WiggleSpreadsOutThenEasesBackToTheDefault) {
    Crosshair* c = make(true);
    h.step(2);
    EXPECT_FLOAT_EQ(c->currentSpread, 15.0f);
    EXPECT_EQ(part_pos(c, 1), (Vec2{15, 0}));

    c->WiggleCrosshair();
    EXPECT_TRUE(c->wiggle);
    EXPECT_FLOAT_EQ(c->targetSpread, 50.0f);
    h.step();
    // One frame of easing covers only some of the way from 15 to 50, so both bounds are strict.
    // The part has to follow the spread within the same frame.
    const float out = c->currentSpread;
    EXPECT_GT(out, 15.0f);
    EXPECT_LT(out, 50.0f);
    EXPECT_FLOAT_EQ(part_pos(c, 0).y, out);
    h.run_for(3.0f);
    EXPECT_NEAR(c->currentSpread, 15.0f, 0.05f);
    EXPECT_LT(c->currentSpread, out);
}

TEST_F(CrosshairTest, StillCrosshairNeverMovesButIsMarked) {
    Crosshair* c = make(false);
    h.step();
    // With spreading off, a wiggle and a rotation request followed by half a second of frames must
    // leave the part where it was. Colour marking does not depend on that flag.
    const Vec2 before = part_pos(c, 0);
    c->WiggleCrosshair();
    c->rotateCursor(1);
    h.run_for(0.5f);
    EXPECT_EQ(part_pos(c, 0), before);
    c->ApplyColor(true);
    EXPECT_EQ(c->parts[1].image->color, (Color{1, 0, 0, 1}));
    c->ApplyColor(false);
    EXPECT_EQ(c->parts[1].image->color, (Color{1, 1, 1, 1}));
}

TEST_F(CrosshairTest, RotationTurnsHalfATurnPerSecondThenSnapsBack) {
    Crosshair* c = make(true);
    h.step();
    c->rotateCursor(1);
    h.run_for(0.5f);
    // Half a second at 180 degrees a second is 90. A frame of 1/60 s is worth 3 degrees, which the
    // margin of 4 covers.
    EXPECT_NEAR(c->transform().euler_angles().z, 90.0f, 4.0f);
    // The total is now 1.1 s, past the one second asked for, and the angle is back at 0 rather
    // than resting at 180.
    h.run_for(0.6f);
    EXPECT_FALSE(c->isRotating);
    EXPECT_NEAR(c->transform().euler_angles().z, 0.0f, 0.01f);

    c->allowRotating = false;
    c->rotateCursor(1);
    EXPECT_FALSE(c->isRotating);
}

TEST_F(CrosshairTest, EaseCurveAndSelector) {
    EXPECT_FLOAT_EQ(Crosshair::AccelDecelInterpolation(0, 10, 0), 0);
    EXPECT_NEAR(Crosshair::AccelDecelInterpolation(0, 10, 0.5f), 5, 1e-5f);
    EXPECT_NEAR(Crosshair::AccelDecelInterpolation(0, 10, 1), 10, 1e-5f);

    Crosshair* a = make(true, "A");
    Crosshair* b = make(true, "B");
    auto* sel = h.create("Selector")->add_component<CrosshairManager>();
    // List and index are set before the first frame, which then leaves crosshairs[1] as the active
    // one.
    sel->crosshairs = {a, b};
    sel->index = 1;
    h.step();
    EXPECT_FALSE(a->game_object().active_self());
    EXPECT_TRUE(b->game_object().active_self());
    EXPECT_EQ(sel->activeCrosshair.get(), b);
    EXPECT_EQ(CrosshairManager::GetInstance(), sel);
    sel->DefineCrosshairByName("A");
    EXPECT_EQ(sel->activeCrosshair.get(), a);
    // An unknown name keeps the current choice instead of clearing it.
    sel->DefineCrosshairByName("missing");
    EXPECT_EQ(sel->activeCrosshair.get(), a);
    sel->DefineCrosshairByIndex(1);
    EXPECT_EQ(sel->activeCrosshair.get(), b);
}

TEST(SniperManager, FiresOnlyAReadyRifle) {
    eng::test::Harness h;
    GameObject* rifle = h.create("Rifle");
    auto* gun = rifle->add_component<WeaponManger>();
    gun->Is_Sniper = true;
    auto* relay = h.create("Relay")->add_component<SniperManager>();
    relay->SniperGun = rifle;
    h.step();
    EXPECT_FLOAT_EQ(gun->_fDamageval, 100.0f);
    // The relay passes the shot on only while the rifle reports itself ready, so the count stays
    // at 0 here and reaches 1 after the flag is set.
    gun->Is_ReadyToFire = false;
    relay->SniperFire();
    EXPECT_EQ(gun->FiredBullets, 0);
    gun->Is_ReadyToFire = true;
    relay->SniperFire();
    EXPECT_EQ(gun->FiredBullets, 1);
    // Cleared by hand first, so that the true found below must come from SniperDeactivate.
    relay->Is_SniperFire = false;
    relay->SniperDeactivate();
    EXPECT_TRUE(relay->Is_SniperFire);
}

}  // namespace

namespace {

TEST(CamTouchInput, DragAcrossTheScreenIsHalfATurn) {
    eng::test::Harness h;
    auto* t = h.create("Touch")->add_component<CamTouchInput>();
    const float w = float(Screen::width()), hh = float(Screen::height());
    Input::inject_pointer_down(4, {100, 100});
    h.step();
    EXPECT_EQ(t->FingerId, 4.0f);
    EXPECT_EQ(t->TouchCountNo, -1);  // not over the HUD
    // The drag is scaled by the screen size: half the width gives 90 degrees and half the height
    // gives 45, whatever the resolution.
    Input::inject_pointer_move(4, {100 + w / 2, 100 + hh / 2});
    h.step();
    EXPECT_NEAR(t->TocuhValue.x, 90.0f, 1e-3f);
    EXPECT_NEAR(t->TocuhValue.y, 45.0f, 1e-3f);
    Input::inject_pointer_up(4, {100 + w / 2, 100 + hh / 2});
    h.step(2);
}

}  // namespace
