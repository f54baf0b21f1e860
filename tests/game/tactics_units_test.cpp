// The tactical behaviour's small decisions, each on its own.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"
#include "game/tactics/Units.h"

namespace game::tactics {
namespace {

using eng::Vec3;

TEST(TacticsSight, ViewCone) {
    struct Case {
        Vec3 point;
        bool seen;
    } cases[] = {
        {{0, 1.5f, 10}, true},   // straight ahead
        {{8, 1.5f, 10}, true},   // 39 degrees off
        {{10, 1.5f, 2}, false},  // 79 degrees off, past the 70-degree half angle
        {{0, 1.5f, -5}, false},  // behind
        {{0, 1.5f, 70}, false},  // beyond range
    };
    // The eye and the points share the height 1.5, so only the horizontal angle and the distance
    // decide. The last two numbers are the half angle in degrees and the range: the point at z 70
    // is dead ahead and fails on the range of 60 alone.
    for (const Case& c : cases)
        EXPECT_EQ(InViewCone({0, 1.5f, 0}, {0, 0, 1}, c.point, 70, 60), c.seen)
            << c.point.x << "," << c.point.z;
}

TEST(TacticsTargets, OnlyVisibleContactsArePicked) {
    // At distance 5 this contact is well inside the range of 60, so only its visibility can rule
    // it out. The result is an index into the list, and -1 means no pick, for an empty list as
    // well.
    std::vector<Contact> none = {{.distance = 5, .visible = false}};
    EXPECT_EQ(PickTarget(none, 60), -1);
    EXPECT_EQ(PickTarget({}, 60), -1);
}

TEST(TacticsTargets, ThreatBeforeDistance) {
    // A far enemy that is shooting at me comes before a near one that is not.
    std::vector<Contact> c = {{.distance = 10, .visible = true},
                              {.distance = 35, .visible = true, .attacking_me = true}};
    // Being attacked outweighs a lead of 25 units here: index 1 wins at 35 against 10.
    EXPECT_EQ(PickTarget(c, 60), 1);
    // Between equals, the nearer.
    std::vector<Contact> d = {{.distance = 30, .visible = true}, {.distance = 12, .visible = true}};
    EXPECT_EQ(PickTarget(d, 60), 1);
    // The current target keeps a small lead over an equally placed one.
    std::vector<Contact> e = {{.distance = 20, .visible = true},
                              {.distance = 21, .visible = true, .is_current = true}};
    // The current target is one unit farther away, 21 against 20, and still wins. Without this
    // lead, two enemies at nearly the same distance could make an agent switch back and forth
    // between them.
    EXPECT_EQ(PickTarget(e, 60), 1);
}

TEST(TacticsCover, ProtectionFirstThenTravel) {
    CoverOption exposed{.travel = 2, .threats = 2, .blocked = 0};
    CoverOption half{.travel = 4, .threats = 2, .blocked = 1};
    CoverOption full_far{.travel = 20, .threats = 2, .blocked = 2};
    CoverOption full_near{.travel = 6, .threats = 2, .blocked = 2};
    // Blocking none of the threats scores exactly 0, even with the shortest travel of the four.
    // The second argument is the longest travel allowed.
    EXPECT_EQ(CoverScore(exposed, 30), 0);
    EXPECT_GT(CoverScore(half, 30), 0);
    // Both full covers block 2 of 2 threats, so travel decides: 6 beats 20, which is index 3.
    EXPECT_EQ(BestCover({exposed, half, full_far, full_near}, 30), 3);
    // With the near one gone, full cover at travel 20 still beats half cover at travel 4, so a
    // short walk cannot make up for a missing block.
    EXPECT_EQ(BestCover({exposed, half, full_far}, 30), 2);
}

TEST(TacticsCover, WorthlessSpots) {
    struct Case {
        CoverOption o;
        const char* why;
    } cases[] = {
        {{.travel = 5, .threats = 1, .blocked = 1, .claimed = true}, "an ally holds it"},
        {{.travel = 5, .threats = 1, .blocked = 1, .nearest_threat = 2}, "next to the enemy"},
        {{.travel = 40, .threats = 1, .blocked = 1}, "out of reach"},
    };
    // Each option blocks its only threat, so it would score but for the one thing named in its
    // text.
    for (const Case& c : cases) EXPECT_EQ(CoverScore(c.o, 30), 0) << c.why;
    // A score of 0 is never picked, not even as the best of a bad lot: the answer is -1, as for a
    // list with no target.
    EXPECT_EQ(BestCover({cases[0].o, cases[1].o, cases[2].o}, 30), -1);
}

TEST(TacticsAim, ErrorShrinksWhileTheTargetStaysInSight) {
    AimModel m;
    EXPECT_FLOAT_EQ(m.ErrorDeg(0), m.widest);
    EXPECT_GT(m.ErrorDeg(0.5f), m.ErrorDeg(1.5f));
    // The error may approach its tightest value without quite reaching it, hence the tolerance
    // after 20 seconds.
    EXPECT_NEAR(m.ErrorDeg(20), m.tightest, 1e-3f);
}

TEST(TacticsAim, ScatterStaysInsideTheCone) {
    const Vec3 dir = glm::normalize(Vec3{1, 0.2f, 3});
    float widest = 0;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j < 10; ++j) {
            // The input is five times too long on purpose: the result must still have length 1.
            // The first fraction runs up to 1, which is the edge of the cone, and the second
            // varies the scatter at each of those steps.
            Vec3 d = Scatter(dir * 5.0f, 4.0f, float(i) / 10, float(j) / 10);
            EXPECT_NEAR(glm::length(d), 1, 1e-4f);
            float a = eng::angle_between(d, dir);
            EXPECT_LE(a, 4.01f);
            widest = std::max(widest, a);
        }
    // Without this check a Scatter that simply returned its input would pass the loop above.
    EXPECT_GT(widest, 3.9f);
    // A first fraction of 0 gives the centre of the cone, whatever the second one is.
    EXPECT_LT(eng::angle_between(Scatter(dir, 4.0f, 0, 0.3f), dir), 0.01f);
}

TEST(TacticsTrigger, BurstsWithPauses) {
    BurstFire b;
    b.shots_per_burst = 3;
    b.shot_interval = 0.1f;
    b.pause = 1.0f;
    std::vector<float> shots;
    const float dt = 0.02f;
    for (int f = 0; f < 150; ++f)
        if (b.Tick(dt, true)) shots.push_back(float(f) * dt);
    // 3 s: bursts start at 0, ~1.2 and ~2.4 s.
    ASSERT_EQ(shots.size(), 9u);
    // A shot can only fall on a frame, so a gap may be off by one frame of 0.02 s, plus a little
    // for rounding.
    EXPECT_NEAR(shots[1] - shots[0], 0.1f, 0.021f);
    // The pause runs from the last shot of a burst, not from its first.
    EXPECT_NEAR(shots[3] - shots[2], 1.0f, 0.021f);
}

TEST(TacticsTrigger, LettingGoMidBurstCostsThePause) {
    BurstFire b;
    b.shots_per_burst = 4;
    b.shot_interval = 0.1f;
    b.pause = 1.0f;
    EXPECT_TRUE(b.Tick(0.02f, true));
    // One of the four shots is out when the trigger is released, and that alone ends the burst.
    EXPECT_FALSE(b.Tick(0.02f, false));
    float t = 0;
    while (!b.Tick(0.02f, true)) t += 0.02f;
    // Only ticks without a shot are counted. The next shot comes after the full pause less the
    // released frame, about 0.98 s, and not after the 0.1 s left between shots of a running burst.
    EXPECT_NEAR(t, 0.98f, 0.03f);
}

TEST(TacticsFormation, WedgeBehindTheLeader) {
    const Vec3 leader{10, 0, 10};
    const Vec3 fwd{0, 0, 1};
    std::vector<Vec3> slots;
    for (int i = 0; i < 4; ++i) slots.push_back(FormationSlot(leader, fwd, i, 2.5f));
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_LT(slots[i].z, leader.z) << "behind";
        // Each slot is compared with the ones before it, which covers every pair once and shows
        // that no two followers are sent to the same place.
        for (size_t j = 0; j < i; ++j) EXPECT_GT(eng::distance(slots[i], slots[j]), 2.0f);
    }
    // With the leader facing +z, slot 0 lies on the -x side and slot 1 on the +x side.
    EXPECT_LT(slots[0].x, leader.x);
    EXPECT_GT(slots[1].x, leader.x);
    // Turning the leader turns the wedge.
    Vec3 turned = FormationSlot(leader, {1, 0, 0}, 0, 2.5f);
    // Facing +x, behind now means a smaller x.
    EXPECT_LT(turned.x, leader.x);
}

TEST(TacticsChoice, TheScorerPicksTheBehaviour) {
    struct Case {
        Situation s;
        Act want;
        const char* what;
    } cases[] = {
        {{}, Act::Idle, "nothing known"},
        {{.has_leader = true, .leader_distance = 3}, Act::Follow, "a follower with no enemy"},
        {{.has_report = true}, Act::Investigate, "an ally's report"},
        {{.has_target = true, .target_visible = true, .in_cover = true},
         Act::Fight,
         "in cover with a target in sight"},
        {{.has_target = true, .target_visible = true}, Act::TakeCover, "in the open, seen"},
        {{.has_target = true, .target_visible = true, .under_fire = true},
         Act::TakeCover,
         "under fire in the open"},
        {{.has_target = true, .target_visible = true, .in_cover = true, .flanked = true},
         Act::Reposition,
         "flanked in cover"},
        {{.has_target = true, .in_cover = true, .cover_holds = false},
         Act::Reposition,
         "cover lost"},
        {{.has_target = true, .target_visible = true, .cover_available = false},
         Act::Fight,
         "no cover to be had"},
        {{.has_target = true, .target_unseen_for = 3, .engaged = true},
         Act::Advance,
         "an engaged agent hunts a hidden target"},
        {{.has_target = true, .target_unseen_for = 3},
         Act::Fight,
         "a defender holds for a hidden target"},
        {{.has_target = true, .target_visible = true, .under_fire = true, .holds_position = true},
         Act::Fight,
         "a node holder fights where it stands"},
        {{.has_target = true,
          .target_visible = true,
          .in_cover = true,
          .has_leader = true,
          .leader_distance = 20,
          .formation_distance = 7},
         Act::Follow,
         "strayed far from the leader"},
    };
    // A row sets only the fields that matter and leaves the rest at their defaults, so
    // neighbouring rows show what one field changes. For a target unseen for 3, engaged alone
    // turns Fight into Advance, and holds_position turns TakeCover under fire into Fight. In the
    // last row a distance of 20 against a formation distance of 7 overrides a fight from cover.
    for (const Case& c : cases) EXPECT_EQ(Choose(c.s), c.want) << c.what;
}

}  // namespace
}  // namespace game::tactics
