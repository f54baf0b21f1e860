#include <gtest/gtest.h>

#include "tests/game/enemy_world.h"

namespace game::enemy_tests {
namespace {

class EnemyPatrolTest : public EnemyWorld {
protected:
    // Index of the route point the soldier stands at (within 0.3), or -1.
    static int at_point(const Soldier& s, const std::vector<eng::Vec3>& route) {
        for (size_t i = 0; i < route.size(); ++i) {
            eng::Vec3 d = s.position() - route[i];
            d.y = 0;
            if (glm::length(d) < 0.3f) return int(i);
        }
        return -1;
    }
    // The points a soldier pauses at, in order, over `seconds`.
    std::vector<int> visits(const Soldier& s, const std::vector<eng::Vec3>& route, float seconds) {
        std::vector<int> seen;
        EnemyState last = s.state();
        for (int f = 0; f < int(seconds * 60); ++f) {
            h.step();
            if (s.state() == EnemyState::Idle && last != EnemyState::Idle)
                seen.push_back(at_point(s, route));
            last = s.state();
        }
        return seen;
    }
};

TEST_F(EnemyPatrolTest, ClosedRouteIsWalkedInOrderWithAPauseAtEachPoint) {
    place_player({0, 0, -30});
    const std::vector<eng::Vec3> route = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    Soldier s = soldier({.position = {0, 0, 0}, .yaw = 90, .route = route, .sight = 1});
    std::vector<int> seen = visits(s, route, 26);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));

    // The pause: a soldier that has just reached a point is still standing there a little later.
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::Idle; }, 10));
    int here = at_point(s, route);
    h.run_for(0.6f);
    EXPECT_EQ(at_point(s, route), here);
    EXPECT_EQ(s.state(), EnemyState::Idle);
}

TEST_F(EnemyPatrolTest, StartingAtTheLastPointWrapsToTheFirst) {
    place_player({0, 0, -30});
    const std::vector<eng::Vec3> route = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    Soldier s = soldier(
        {.position = {4, 0, 4}, .yaw = 90, .route = route, .sight = 1, .tune = [](Soldier& x) {
             x.patrol->DestPoint = 2;
         }});
    std::vector<int> seen = visits(s, route, 14);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 3), (std::vector<int>{2, 0, 1}));
}

TEST_F(EnemyPatrolTest, SoldierThatStoodToFightNeverPatrolsAgain) {
    place_player({0, 0, -30});
    const std::vector<eng::Vec3> route = {{0, 0, 0}, {6, 0, 0}};
    Soldier s = soldier({.position = {0, 0, 0}, .yaw = 90, .route = route, .sight = 1});
    h.run_for(1.5f);
    s.status->CurrentEnemyState = EnemyState::StandandFire;
    h.step();
    EXPECT_FALSE(s.patrol->is_invoking("GotoNextPoint"));
    s.status->CurrentEnemyState = EnemyState::IdleWalk;
    s.patrol->ResumeAgent();
    eng::Vec3 held = s.position();
    h.run_for(8);
    EXPECT_EQ(s.state(), EnemyState::IdleWalk);  // no arrival ever turns it to Idle again
    EXPECT_LT(glm::length(s.position() - held), 0.01f);
}

TEST_F(EnemyPatrolTest, RunningStatesRunAtTheRunningSpeed) {
    place_player({0, 0, -30});
    Soldier s = soldier({.position = {0, 0, 0},
                         .yaw = 90,
                         .route = {{0, 0, 0}, {20, 0, 0}},
                         .cover = {{-10, 0, 0}},
                         .sight = 1,
                         .tune = [](Soldier& x) {
                             x.patrol->MinWalkSpeed = x.patrol->MaxWalkSpeed = 1;
                             x.patrol->MinRunSpeed = 4;
                         }});
    h.step();
    EXPECT_FLOAT_EQ(s.patrol->Agent()->speed, 1);
    s.status->CurrentEnemyState = EnemyState::Run;
    h.run_for(0.3f);
    EXPECT_FLOAT_EQ(s.patrol->Agent()->speed, 4);
    // Heading for the cover point, not the route.
    h.run_for(1.0f);
    EXPECT_LT(s.position().x, -1.0f);
}

TEST_F(EnemyPatrolTest, CoverRunKeepsItsPathUntilTheCoverMovesTheMeshChangesOrItIsPushedOff) {
    place_player({0, 0, -30});
    Soldier s = soldier({.position = {0, 0, 0},
                         .yaw = 90,
                         .route = {{0, 0, 0}, {20, 0, 0}},
                         .cover = {{0, 0, 30}},
                         .sight = 1});
    h.step();
    s.status->CurrentEnemyState = EnemyState::Run;
    h.run_for(0.2f);
    eng::NavAgent* agent = s.patrol->Agent();
    ASSERT_TRUE(agent->has_path());
    // A path starts where it was planned: after a second of cover checks (one every 0.01 s) the
    // soldier still follows the path planned when the run began.
    const eng::Vec3 planned_at = agent->path_corners().front();
    h.run_for(1.0f);
    EXPECT_GT(glm::length(s.position() - planned_at), 2.0f);
    EXPECT_EQ(agent->path_corners().front(), planned_at);

    auto planned_here = [&] {
        eng::Vec3 d = agent->path_corners().front() - s.position();
        d.y = 0;
        return glm::length(d) < 0.1f;
    };
    // The cover point moves: the next check plans for it.
    s.patrol->CrouchPoints[0]->transform().set_position({10, 0, 30});
    h.step();
    EXPECT_NEAR(agent->destination().x, 10, 0.05f);
    EXPECT_TRUE(planned_here());
    // A new mesh: planned again on it.
    h.run_for(0.5f);
    ASSERT_FALSE(planned_here());
    ASSERT_TRUE(eng::Navigation::bake(h.scene()));
    h.step();
    EXPECT_TRUE(planned_here());
    // Pushed off its path: planned again from where it stands, and it still reaches the cover.
    h.run_for(0.5f);
    s.obj->transform().set_position(s.position() + eng::Vec3{-3, 0, 0});
    h.step();
    EXPECT_TRUE(planned_here());
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::CrouchFire; }, 15));
    EXPECT_NEAR(s.position().x, 10, 0.05f);
    EXPECT_NEAR(s.position().z, 30, 0.05f);
}

}  // namespace
}  // namespace game::enemy_tests
