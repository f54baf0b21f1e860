// The tactical behaviour in a small world: taking cover, keeping formation, choosing whom to
// shoot.
#include "game/squad_world.h"
#include "game/tactics/AgentParts.h"
#include "game/tactics/CoverFinder.h"
#include "game/tactics/Formation.h"

namespace game::squad_tests {
namespace {

using Team = AIproperties::Teamtype;
using eng::Vec3;

class TacticsWorld : public SquadWorld {};

TEST_F(TacticsWorld, AnAgentUnderFireTakesCoverThatBlocksTheAttackersView) {
    // A low wall to one side of the defender; the attacker stands in the open far ahead.
    block("LowWall", {4, 0.6f, 6}, {3, 1.2f, 0.6f});
    // The tests place their blocks before bake() and spawn their agents after it; keep that order
    // when adding one.
    bake();
    Agent me = spawn(Team::Playerteam, {0, 0, 0}, 0);
    Agent foe = spawn(Team::AIteam, {3, 0, 30}, 180);
    // The attacker only shoots; it neither moves nor hides.
    foe.brain()->Navigation.SetSpeed(0);
    foe.obj->get_component<tactics::CoverFinder>()->set_enabled(false);
    h.step(2);
    // An agent in cover still rises to shoot, so reaching cover is not enough for the sight checks
    // below. They first wait for a moment when it is not peeking.
    ASSERT_TRUE(run_until([&] { return me.brain()->InCover(); }, 15))
        << "act " << tactics::ActName(me.brain()->Current());
    // Crouched on its spot, the attacker's eye has no line to the defender's body.
    ASSERT_TRUE(run_until([&] { return !me.brain()->Peeking(); }, 4));
    h.step(30);
    tactics::CoverFinder* cf = me.obj->get_component<tactics::CoverFinder>();
    // This has to stop the test on failure, because the claimed spot is dereferenced below.
    ASSERT_TRUE(cf->Claimed());
    // The wall stands at z 6 and the attacker at z 30, so a smaller z is the sheltered side.
    EXPECT_LT(me.position().z, 6.0f) << "on the side of the wall away from the attacker";
    const Vec3 eye = foe.position() + Vec3{0, 1.55f, 0};
    // The linecast tests the body where it really is, and HidesFrom the finder's own verdict on
    // the claimed spot. Both must hold for the same eye, 1.55 above the attacker's position.
    EXPECT_TRUE(
        eng::Physics::linecast(eye, me.record()->ChestPoint(), tactics::TeamRecord::SightMask()));
    EXPECT_TRUE(cf->HidesFrom(*cf->Claimed(), eye));
}

TEST_F(TacticsWorld, FollowersKeepFormationWhileTheLeaderMoves) {
    bake();
    Agent leader = spawn(Team::Playerteam, {0, 0, -30});
    std::vector<Agent> followers;
    std::vector<eng::Ref<tactics::FormationFollower>> refs;
    for (int i = 0; i < 3; ++i) {
        // The three start side by side at x -2, 0 and 2, four units behind the leader.
        followers.push_back(spawn(Team::Playerteam, {float(i) * 2 - 2, 0, -34}));
        refs.emplace_back(followers.back().obj->get_component<tactics::FormationFollower>());
    }
    leader.obj->get_component<tactics::SquadLeader>()->SetFollowers(refs);
    // The way to the goal is about 61 units, long enough for a follower that does not keep up to
    // be left behind.
    leader.brain()->OverrideMoveTo({10, 0, 30});
    h.step(2);
    float worst = 0;
    for (int f = 0; f < 60 * 24; ++f) {
        h.step();
        if (f < 60 * 2) continue;  // the squad closes up first
        for (const Agent& a : followers)
            worst = std::max(worst, eng::distance(a.position(), leader.position()));
    }
    // If the leader had stayed put, the distance check below would pass without proving anything.
    EXPECT_GT(leader.position().z, 25.0f) << "the leader went on";
    const float limit = refs[0]->FormationDistance;
    EXPECT_LE(worst, limit) << "a follower fell behind";
    for (const Agent& a : followers) {
        // The followers must also still be in Follow at the end, not merely near the leader by
        // chance.
        EXPECT_EQ(a.brain()->Current(), tactics::Act::Follow);
        EXPECT_LT(eng::distance(a.position(), leader.position()), limit);
    }
}

TEST_F(TacticsWorld, AgentsFireOnlyAtVisibleEnemiesOfAnotherTeam) {
    // One enemy behind a tall wall, an ally standing in the open ahead, and, later, an enemy in
    // plain sight.
    block("TallWall", {-8, 1.5f, 15}, {4, 3, 1});
    bake();
    Agent shooter = spawn(Team::Playerteam, {0, 0, 0});
    shooter.brain()->Navigation.SetSpeed(0);  // it stays where it is
    Agent ally = spawn(Team::Playerteam, {3, 0, 14});
    ally.brain()->Navigation.SetSpeed(0);
    // With the guns of the ally and both enemies switched off, only the shooter can cause a loss
    // of health, so the health checks speak for its choice of target.
    ally.gun()->set_enabled(false);  // a bystander in the line of fire
    Agent hidden = spawn(Team::AIteam, {-8, 0, 20}, 180);
    hidden.brain()->Navigation.SetSpeed(0);
    hidden.gun()->set_enabled(false);
    h.run_for(4);
    EXPECT_EQ(shooter.gun()->ShotsFired, 0) << "nothing it can see to shoot at";
    EXPECT_EQ(shooter.brain()->Target(), nullptr);
    EXPECT_FLOAT_EQ(ally.health()->health, 100);

    // The line from the shooter to this enemy crosses the wall's depth at about x -2, well clear
    // of the wall's edge at x -6.
    Agent open = spawn(Team::AIteam, {-3, 0, 22}, 180);
    open.brain()->Navigation.SetSpeed(0);
    open.gun()->set_enabled(false);
    ASSERT_TRUE(run_until([&] { return shooter.gun()->ShotsFired > 0; }, 5));
    // The hidden enemy is still there, so the target must be the new one and not just some enemy.
    EXPECT_EQ(shooter.brain()->Target(), open.record())
        << open.health()->health << " " << open.obj->active_in_hierarchy();
    h.run_for(3);
    EXPECT_LT(open.health()->health, 100);
    EXPECT_FLOAT_EQ(hidden.health()->health, 100);
    EXPECT_FLOAT_EQ(ally.health()->health, 100);
}

TEST_F(TacticsWorld, AlliesHearWhereEnemiesAre) {
    block("TallWall", {0, 1.5f, 8}, {6, 3, 1});
    bake();
    // From x 10 the scout sees past the wall, which spans x -3 to 3: its line to the enemy crosses
    // z 8 at x 6. The agent at x 0 looks straight into the wall.
    Agent scout = spawn(Team::Playerteam, {10, 0, 0});
    Agent behind = spawn(Team::Playerteam, {0, 0, 0});
    Agent foe = spawn(Team::AIteam, {0, 0, 20}, 180);
    // Nobody may walk, or the second agent could come round the wall and see the enemy for itself.
    for (Agent* a : {&scout, &behind, &foe}) a->brain()->Navigation.SetSpeed(0);
    foe.gun()->set_enabled(false);
    h.run_for(1);
    // This is a precondition: the report must not come from the agent behind the wall.
    ASSERT_EQ(behind.brain()->VisibleEnemies(), 0) << "the wall hides the enemy";
    auto heard = tactics::TeamIntel::Heard(2, eng::Time::time(), 5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].enemy.get(), foe.record());
}

TEST_F(TacticsWorld, ADeadAgentFallsAndStopsShooting) {
    bake();
    Agent a = spawn(Team::AIteam, {0, 0, 0});
    h.step(2);
    // The damage is far above the 100 health the agents start with, so one hit kills.
    a.health()->Damage(500, true);
    EXPECT_TRUE(a.health()->Dead());
    EXPECT_TRUE(a.brain()->Dead());
    // The fall takes time, so the pose is read only after 1.5 seconds.
    h.run_for(1.5f);
    eng::GameObject* model = a.obj->find_child("Model");
    eng::Vec3 up = model->transform().up();
    // The height of the up vector is the cosine of the tilt: 1 when upright, 0 when flat. Below
    // 0.1 means tipped by more than 84 degrees.
    EXPECT_LT(up.y, 0.1f) << "lying down: " << up.x << "," << up.y << "," << up.z;
    int before = a.gun()->ShotsFired;
    h.run_for(1);
    EXPECT_EQ(a.gun()->ShotsFired, before);
    // A dead body's hit boxes must all be off, so that their colliders no longer take part in
    // physics.
    for (auto& box : a.health()->HitBoxes)
        EXPECT_FALSE(box->get_component<eng::Collider>()->enabled());
}

}  // namespace
}  // namespace game::squad_tests
