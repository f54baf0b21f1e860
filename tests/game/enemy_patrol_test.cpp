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

}  // namespace
}  // namespace game::enemy_tests
