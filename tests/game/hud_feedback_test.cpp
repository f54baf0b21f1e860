/*
 * Feeds hits, damage and health values to the combat feedback and checks the colours, positions
 * and text it shows. Reports go in through static calls and stay unseen until before_draw runs
 * with the current time, so each test reports first, then moves the clock and draws through one
 * helper. Fades are checked by drawing again later. The fixture supplies the canvas, camera and
 * player that the component works with.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "game/enemies/EnemyStatus.h"
#include "game/hud/CombatFeedback.h"
#include "game/level/PlayerManager.h"
#include "support/canvas_test.h"

namespace game::enemy_tests {
namespace {

using eng::Vec3;

// The fight's feedback on a canvas, a camera at the origin looking along +z.
struct CombatFeedbackTest : eng::test::CanvasTest {
    CombatFeedback* fb = nullptr;
    PlayerManager* pm = nullptr;
    void SetUp() override {
        CanvasTest::SetUp();
        auto* cam = h.create("Camera");
        cam->tag = "MainCamera";
        cam->add_component<eng::Camera>();
        pm = h.create("Player")->add_component<PlayerManager>();
        auto* o = h.create("Feedback", &canvas->transform());
        fb = o->add_component<CombatFeedback>();
        // One frame passes before the test body, so the camera, player and feedback have all been
        // stepped before anything is reported.
        h.step();
    }
    // Moves the clock first and then draws by hand at the new time; 0 draws at the present moment.
    void draw_after(float seconds) {
        h.run_for(seconds);
        fb->before_draw(eng::Time::time());
    }
    float marker_alpha() const { return fb->hit_marker_part(0)->color.a; }
};

TEST_F(CombatFeedbackTest, HitMarkersShowBrieflyAndHeadShotsDiffer) {
    CombatFeedback::ReportHit(false, false);
    h.step(3);
    EXPECT_EQ(marker_alpha(), 0.0f);  // nothing changes until a frame is drawn
    draw_after(0);
    EXPECT_GT(marker_alpha(), 0.5f);
    eng::Color body = fb->hit_marker_part(0)->color;
    EXPECT_GT(body.g, 0.9f);
    draw_after(0.3f);
    EXPECT_EQ(marker_alpha(), 0.0f);

    // The body marker has already faded to 0 here, so the colour read next comes from the head
    // shot. Green separates the two: above 0.9 for a body hit, below 0.5 for a head shot.
    CombatFeedback::ReportHit(true, false);
    draw_after(0);
    eng::Color head = fb->hit_marker_part(0)->color;
    EXPECT_GT(head.r, 0.9f);
    EXPECT_LT(head.g, 0.5f);
}

TEST_F(CombatFeedbackTest, DamageArrowPointsAtTheShooterAndBloodFades) {
    // A sign of 0 leaves that axis unchecked. World z shows as canvas y: a shooter at (-5, 0, 5)
    // is ahead and to the left, so the arrow must lie beyond -50 in x and beyond 50 in y.
    struct Case {
        Vec3 from;
        float x_sign, y_sign;
    };
    for (Case c : {Case{{10, 0, 0}, 1, 0}, Case{{0, 0, -10}, 0, -1}, Case{{-5, 0, 5}, -1, 1}}) {
        SCOPED_TRACE(c.from.x * 100 + c.from.z);
        CombatFeedback::ReportDamage(c.from, 5);
        draw_after(0);
        // Earlier arrows have faded by the next case, so the one visible arrow is the new one. If
        // none is visible, index 0 stays and the alpha check below fails.
        int newest = 0;
        for (int i = 0; i < 4; ++i)
            if (fb->damage_arrow(i)->color.a > 0) newest = i;
        eng::Image* arrow = fb->damage_arrow(newest);
        EXPECT_GT(arrow->color.a, 0.5f);
        eng::Vec2 at = arrow->get_component<eng::RectTransform>()->anchored_position();
        if (c.x_sign != 0) {
            EXPECT_GT(at.x * c.x_sign, 50);
        }
        if (c.y_sign != 0) {
            EXPECT_GT(at.y * c.y_sign, 50);
        }
        EXPECT_GT(fb->blood()->color.a, 0.2f);
        draw_after(2.5f);
        EXPECT_EQ(arrow->color.a, 0.0f);
        EXPECT_LT(fb->blood()->color.a, 0.02f);
    }
}

TEST_F(CombatFeedbackTest, KillFeedKeepsTheNewestLinesAndFades) {
    // Five kills, the last a head shot, are numbered 1 to 5. Four lines are kept, so number 1
    // drops out and number 2 becomes the oldest.
    for (int i = 0; i < 5; ++i) CombatFeedback::ReportHit(i == 4, true);
    CombatFeedback::ReportHit(false, false);  // a hit that did not kill adds no line
    draw_after(0);
    ASSERT_EQ(fb->kill_feed().size(), 4u);
    EXPECT_EQ(fb->kill_feed().back().text, "Head shot  #5");
    EXPECT_EQ(fb->kill_feed().front().text, "Enemy down  #2");
    EXPECT_EQ(fb->feed_line(0)->text, "Head shot  #5");  // newest on top
    EXPECT_GT(fb->feed_line(3)->color.a, 0.9f);
    draw_after(4.5f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fb->feed_line(i)->color.a, 0.0f);
}

TEST_F(CombatFeedbackTest, LowHealthBeatsAndDarkensTheEdges) {
    pm->PlayerHealth = 80;
    draw_after(0.1f);
    EXPECT_EQ(fb->vignette()->color.a, 0.0f);
    EXPECT_EQ(fb->heartbeats(), 0);
    pm->PlayerHealth = 15;
    // 120 draws of 1/60 s make two seconds, so 2 to 5 beats means between 1 and 2.5 a second.
    for (int i = 0; i < 120; ++i) draw_after(1.0f / 60.0f);
    EXPECT_GT(fb->vignette()->color.a, 0.3f);
    EXPECT_GE(fb->heartbeats(), 2);  // quicker than one a second this low
    EXPECT_LE(fb->heartbeats(), 5);
}

TEST_F(CombatFeedbackTest, HealthBarsShowOverHurtSoldiersInView) {
    auto soldier = [&](Vec3 at, float health) {
        auto* o = h.create("Soldier");
        o->transform().set_position(at);
        auto* s = o->add_component<EnemyStatus>();
        h.step();
        // Set after the step, so nothing in the component's first frame can overwrite the test's
        // value.
        s->currentHealth = health;
        return s;
    };
    // Each of the other three soldiers breaks just one condition for a bar, which leaves the one
    // at (2, 0, 15).
    soldier({0, 0, 20}, 100);  // unhurt
    soldier({2, 0, 15}, 40);   // hurt, in view
    soldier({0, 0, -15}, 40);  // hurt, behind the camera
    soldier({-3, 0, 25}, 0);   // dead
    draw_after(0);
    EXPECT_EQ(fb->health_bars_shown(), 1);
}

}  // namespace
}  // namespace game::enemy_tests
