// The game's binding of squad agents: sides, bullet kinds, damage, switching off and on, spawn
// points and their resources, groups and squad leaders.
#include <map>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "game/squad/CreateAIplayer.h"
#include "game/squad/SquadMemberSetter.h"
#include "game/squad_world.h"
#include "game/tactics/AgentParts.h"
#include "game/tactics/CoverFinder.h"
#include "game/tactics/Formation.h"

namespace game::squad_tests {
namespace {

using Team = AIproperties::Teamtype;
using B = AIproperties::Bullettype;

// Drives squad agents through their AIproperties component and checks what reaches the gun, brain,
// team record, health and navigation. Most tests bake the world first, spawn agents for a side,
// then call a switch or let time run. Spawn points, groups and the squad setter do their work when
// they are enabled or created, so those tests fill in the fields beforehand and look at the result
// afterwards.
class SquadMembers : public SquadWorld {};

TEST_F(SquadMembers, BulletKindsMapToPoolIndices) {
    const std::pair<B, int> table[] = {
        {B::Rifle, 0},        {B::Smg, 2},           {B::Sniper, 3},
        {B::Shotgun, 1},      {B::Missile2, 11},     {B::Dualbullet1, 4},
        {B::Dualbullet2, 5},  {B::Laserbullet, 6},   {B::Sixbulletset, 7},
        {B::Eightbullet, 19}, {B::Machinebullet, 8}, {B::DroneDualbullet, 20}};
    // The second argument is the index handed back for an unknown kind. No expected index is
    // negative, so with -1 an unmapped kind cannot pass by accident.
    for (auto [kind, index] : table) EXPECT_EQ(AIproperties::BulletIndexOf(kind, -1), index);
    EXPECT_EQ(AIproperties::BulletIndexOf(static_cast<B>(42), 13), 13) << "unknown kind keeps it";
    // Applied to the gun when the agent is enabled.
    bake();
    Agent a = spawn(Team::AIteam, {0, 0, 0});
    // The bullet kind reaches the gun when the agent is enabled, so the agent is switched off,
    // changed and switched on again. Enabling also resets the side offsets, running flag, stopping
    // distance and wander distance checked below.
    a.obj->set_active(false);
    a.props->_Currentbullettype = B::Eightbullet;
    a.obj->set_active(true);
    EXPECT_EQ(a.gun()->BulletIndex, 19);
    EXPECT_EQ(a.gun()->Properties.get(), a.props);
    EXPECT_FLOAT_EQ(a.brain()->SideOffsetLeft, 0);
    EXPECT_FLOAT_EQ(a.brain()->SideOffsetRight, 0);
    EXPECT_FALSE(a.brain()->IsRunning);
    EXPECT_FLOAT_EQ(a.obj->get_component<eng::NavAgent>()->stopping_distance, 1);
    EXPECT_FLOAT_EQ(a.brain()->WanderDistance, 3);
}

TEST_F(SquadMembers, TeamsSetSidesFlagsAndDamage) {
    bake();
    // The expected damage is a twentieth of the health given: 80 gives 4 and 100 gives 5. The team
    // lists are compared as vectors, so their order counts as well as their content.
    struct Case {
        Team team;
        float health;
        bool ai;
        int own;
        std::vector<int> allies, enemies;
        float damage;
    } cases[] = {
        {Team::Playerteam, 80, false, 2, {2}, {1, 0, 3}, 4},
        {Team::AIteam, 100, true, 1, {1}, {0, 2, 3}, 5},
    };
    for (const Case& c : cases) {
        Agent a = spawn(c.team, {0, 0, 0});
        a.health()->health = c.health;
        a.props->Damagetoplayer = 1.5f;
        // Called after the health is changed, because the damage expected below goes with the new
        // health and not with the one the agent spawned with.
        a.props->SetTeamsNow();
        EXPECT_EQ(a.gun()->AIteam, c.ai);
        EXPECT_EQ(a.health()->AIteam, c.ai);
        // Hit boxes carry their own copy of the side flag, and each must agree with the health
        // component.
        for (auto& box : a.health()->HitBoxes) EXPECT_EQ(box->AIteam, c.ai);
        EXPECT_EQ(a.record()->MyTeam, c.own);
        EXPECT_EQ(a.record()->AlliedTeams, c.allies);
        EXPECT_EQ(a.record()->EnemyTeams, c.enemies);
        EXPECT_FLOAT_EQ(a.props->Damagevalue, c.damage);
        EXPECT_FLOAT_EQ(a.gun()->DamageToAgents, c.damage);
        EXPECT_FLOAT_EQ(a.gun()->DamageToPlayer, 1.5f);
    }
}

TEST_F(SquadMembers, SwitchingOffAndOnKeepsTheNavigationSpeed) {
    bake();
    Agent a = spawn(Team::AIteam, {0, 0, 0});
    // Deliberately not 3.2, the speed an untouched agent has at the end of this test, so restoring
    // a default instead of the saved speed would show.
    a.brain()->Navigation.SetSpeed(4.25f);
    a.props->Guneffects = h.create("GunFx");
    h.step();
    a.props->Disableallcomponents();
    EXPECT_FLOAT_EQ(a.props->StoreNavigationspeed, 4.25f);
    EXPECT_FLOAT_EQ(a.brain()->Navigation.GetSpeed(), 0);
    EXPECT_FALSE(a.gun()->enabled());
    EXPECT_FALSE(a.record()->enabled());
    EXPECT_FALSE(a.obj->get_component<tactics::AimRotation>()->enabled());
    EXPECT_FALSE(a.obj->get_component<eng::Animator>()->enabled());
    EXPECT_FALSE(a.props->Guneffects->active_self());
    a.props->Enableallcomponents();
    EXPECT_FLOAT_EQ(a.brain()->Navigation.GetSpeed(), 4.25f) << "the saved speed, not a default";
    EXPECT_TRUE(a.gun()->enabled());
    EXPECT_TRUE(a.record()->enabled());
    EXPECT_FALSE(a.props->Guneffects->active_self()) << "gun effects stay hidden";

    // Without a cover finder it works the same.
    Agent b = spawn(Team::AIteam, {3, 0, 0});
    // Removes a part that other agents have. The off and on of the whole object, and then of its
    // components, must both work without it.
    eng::destroy(b.obj->get_component<tactics::CoverFinder>());
    h.step();
    b.obj->set_active(false);
    b.obj->set_active(true);
    b.props->Disableallcomponents();
    b.props->Enableallcomponents();
    EXPECT_FLOAT_EQ(b.brain()->Navigation.GetSpeed(), 3.2f);
}

// The HUD may switch the team off twice (its resume page, then the last kill while it is open)
// or switch on an agent it never switched off.
TEST_F(SquadMembers, SwitchingOnRestoresTheSpeedFromBeforeTheFirstSwitchOff) {
    bake();
    // In "dde" the second switch-off finds a speed of 0; saving that would lose the 4.25. In "dne"
    // the agent reaches its node while off, and that hold must win: switching on may not send it
    // moving again. Each sequence ends with a switch-on, so the gun is expected to be enabled in
    // every case.
    struct Case {
        const char* name;
        const char* calls;  // 'd' switch off, 'e' switch on, 'n' reach the first patrol node
        float speed;
    } cases[] = {
        {"off twice", "dde", 4.25f},
        {"off, on, off, on", "dede", 4.25f},
        {"on without off", "e", 4.25f},
        {"node reached while off", "dne", 0},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Agent a = spawn(Team::AIteam, {x, 0, 0});
        // Spaces the agents four units apart, as those of earlier cases are still in the scene.
        x += 4;
        h.step();
        a.brain()->Navigation.SetSpeed(4.25f);
        for (const char* k = c.calls; *k; ++k) {
            if (*k == 'd') a.props->Disableallcomponents();
            if (*k == 'e') a.props->Enableallcomponents();
            if (*k == 'n') {
                // The node is put exactly where the agent stands, so the distance is zero and one
                // step is enough to count as reached, even with navigation switched off.
                a.brain()->PatrolNodes = {h.create("Node")};
                a.brain()->PatrolNodes.front()->transform().set_position(
                    a.obj->transform().position());
                h.step();
            }
        }
        EXPECT_FLOAT_EQ(a.brain()->Navigation.GetSpeed(), c.speed);
        EXPECT_TRUE(a.gun()->enabled());
    }
}

TEST_F(SquadMembers, BehaviourSwitches) {
    bake();
    Agent a = spawn(Team::AIteam, {0, 0, 0});
    a.props->SetPatrolbehaviournow();
    EXPECT_EQ(a.brain()->IdleBehaviour, tactics::Brain::Patrol);
    a.props->SetWanderNow();
    EXPECT_EQ(a.brain()->IdleBehaviour, tactics::Brain::Wander);
    a.props->SetSearchnow();
    EXPECT_EQ(a.brain()->IdleBehaviour, tactics::Brain::Search);
    // Enabling an agent sets this distance to 1, so reading 10 shows that the call itself changed
    // it.
    a.props->SetStoppingDist();
    EXPECT_FLOAT_EQ(a.obj->get_component<eng::NavAgent>()->stopping_distance, 10);

    // A drone ignores the wander switch.
    Agent d = spawn(Team::AIteam, {3, 0, 0});
    d.props->IsDrone = true;
    // Patrol is set first so that an ignored wander call leaves something recognisable behind.
    d.props->SetPatrolbehaviournow();
    d.props->SetWanderNow();
    EXPECT_EQ(d.brain()->IdleBehaviour, tactics::Brain::Patrol);
}

TEST_F(SquadMembers, ReachingThePatrolNodeHoldsIt) {
    bake();
    Agent a = spawn(Team::AIteam, {0, 0, 0});
    eng::GameObject* node = h.create("Node");
    node->transform().set_position({0, 0, 8});
    a.brain()->PatrolNodes = {node};
    a.props->SetPatrolbehaviournow();
    // Cleared by hand so that finding it true later proves that reaching the node turned it on.
    a.record()->CanBeAlerted = false;
    ASSERT_TRUE(run_until([&] { return a.props->_isReachedNode; }, 10));
    EXPECT_LE(a.props->_distBWNode, 1.2f);
    // Run and sprint speeds must be zero as well as the current one, or a later change of pace
    // could set the agent moving again.
    EXPECT_FLOAT_EQ(a.brain()->Navigation.GetSpeed(), 0);
    EXPECT_FLOAT_EQ(a.brain()->RunSpeed, 0);
    EXPECT_FLOAT_EQ(a.brain()->SprintSpeed, 0);
    EXPECT_TRUE(a.record()->CanBeAlerted);
    eng::Vec3 held = a.position();
    // Three more seconds must bring less than 0.3 units of drift, which shows that the agent stays
    // at the node.
    h.run_for(3);
    EXPECT_LT(eng::distance(a.position(), held), 0.3f);
}

TEST_F(SquadMembers, SpawnPointResourceNames) {
    // Repeated because the other side's name is drawn at random; a single call could not show that
    // this one is fixed.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(CreateAIplayer::ChooseResourceName(CreateAIplayer::PlayerTeam::PlayerTeam),
                  "Character5");
    std::map<std::string, int> seen;
    // Each of the four names is expected 1000 times. The standard deviation is sqrt(4000 * 0.25 *
    // 0.75), about 27.4, and five of them make about 137, hence the tolerance of 140.
    const int n = 4000;
    for (int i = 0; i < n; ++i)
        ++seen[CreateAIplayer::ChooseResourceName(CreateAIplayer::PlayerTeam::AIplayerTeam)];
    // Checked before the loop, because looking up a missing name with seen[] would insert it. It
    // also rules out a fifth name.
    ASSERT_EQ(seen.size(), 4u);
    for (int d = 1; d <= 4; ++d) {
        int k = seen["AIPlayer" + std::to_string(d)];
        // 1000 expected; five standard deviations (27 each) either side.
        EXPECT_NEAR(k, n / 4, 140) << d;
    }
}

TEST_F(SquadMembers, SpawnPointsMakeAgentsOfTheirSide) {
    bake();
    // The counter is static and outlives a test, so it has to start from zero here.
    CreateAIplayer::count = 0;
    eng::GameObject* node = h.create("Node");
    node->transform().set_position({5, 0, 5});
    auto* sp_obj = h.create("SpawnPlayer");
    // The spawn point acts when it is enabled, so it is kept off until its team, node and position
    // are set. Otherwise it would spawn with the defaults.
    sp_obj->set_active(false);
    sp_obj->transform().set_position({2, 0, 3});
    auto* sp = sp_obj->add_component<CreateAIplayer>();
    sp->_Currentplayerteamtype = CreateAIplayer::PlayerTeam::PlayerTeam;
    sp->Patrolingnode = node;
    sp_obj->set_active(true);
    ASSERT_TRUE(sp->obj);
    EXPECT_EQ(sp->obj->name, "Character5");
    EXPECT_EQ(CreateAIplayer::count, 1);
    EXPECT_GE(sp->AIplayerIndexvalue, 1);
    EXPECT_LE(sp->AIplayerIndexvalue, 5);
    auto* props = sp->obj->get_component<AIproperties>();
    EXPECT_EQ(props->AIteamtype, Team::Playerteam);
    EXPECT_EQ(sp->obj->get_component<tactics::TeamRecord>()->MyTeam, 2);
    EXPECT_NEAR(eng::distance(sp->obj->transform().position(), {2, 0, 3}), 0, 1e-4f);
    auto* brain = sp->obj->get_component<tactics::Brain>();
    EXPECT_EQ(brain->PatrolNodes.front().get(), node);
    // The two runs end at 2.9 and 3.1 seconds, on either side of the three-second delay, so both
    // an early and a late start of the patrol are caught.
    h.run_for(2.9f);
    EXPECT_NE(brain->IdleBehaviour, tactics::Brain::Patrol);
    h.run_for(0.2f);
    EXPECT_EQ(brain->IdleBehaviour, tactics::Brain::Patrol) << "patrol 3 s after the spawn";

    auto* ai_obj = h.create("SpawnAI");
    // Here the object is already active, so adding the component spawns at once, with the default
    // team, which is the AI side.
    auto* ai = ai_obj->add_component<CreateAIplayer>();
    ASSERT_TRUE(ai->obj);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test; the digit that follows is random.
    EXPECT_EQ(ai->obj->name.rfind("AIPlayer", 0), 0u);
    EXPECT_EQ(ai->obj->get_component<AIproperties>()->AIteamtype, Team::AIteam);
    EXPECT_EQ(ai->obj->tag, "Enemy");
    EXPECT_EQ(CreateAIplayer::count, 1) << "only the player team is counted";
}

TEST_F(SquadMembers, AMissingTemplateSpawnsNothing) {
    // With its template gone, enabling the spawn point must leave obj empty and not fail.
    eng::Resources::remove("Character5");
    auto* o = h.create("Spawn");
    o->set_active(false);
    auto* sp = o->add_component<CreateAIplayer>();
    sp->_Currentplayerteamtype = CreateAIplayer::PlayerTeam::PlayerTeam;
    o->set_active(true);
    EXPECT_FALSE(sp->obj);
}

TEST_F(SquadMembers, AGroupWakesItsAgents) {
    bake();
    std::vector<eng::GameObject*> agents;
    for (int i = 0; i < 3; ++i) {
        Agent a = spawn(Team::Playerteam, {float(i) * 2, 0, 0});
        a.obj->set_active(false);
        agents.push_back(a.obj);
    }
    auto* g = h.create("Group");
    // The group wakes its list when it is enabled, so the list has to be filled while it is still
    // off.
    g->set_active(false);
    auto* group = g->add_component<EnableAI>();
    for (auto* a : agents) group->mlist_AI.emplace_back(a);
    g->set_active(true);
    for (auto* a : agents) EXPECT_TRUE(a->active_self());
}

TEST_F(SquadMembers, TheSetterHandsOverOnCreation) {
    bake();
    Agent l = spawn(Team::Playerteam, {0, 0, 0});
    Agent f1 = spawn(Team::Playerteam, {2, 0, 0});
    Agent f2 = spawn(Team::Playerteam, {4, 0, 0});
    {
        // The setter's fields are filled while the batch is open, and the hand-over is checked
        // only after the scope has closed it. Keep both assignments inside the scope.
        eng::ConstructionBatch batch;
        auto* setter = h.create("Setter")->add_component<SquadMemberSetter>();
        setter->captain = l.obj->get_component<tactics::SquadLeader>();
        setter->squadMembers = {f1.obj->get_component<tactics::FormationFollower>(),
                                f2.obj->get_component<tactics::FormationFollower>()};
    }
    auto* leader = l.obj->get_component<tactics::SquadLeader>();
    ASSERT_EQ(leader->Followers.size(), 2u);
    EXPECT_EQ(f1.obj->get_component<tactics::FormationFollower>()->Leader.get(), leader);
    // Slots count from zero in the order of squadMembers, so the second follower has slot 1.
    EXPECT_EQ(f2.obj->get_component<tactics::FormationFollower>()->Slot, 1);
}

}  // namespace
}  // namespace game::squad_tests
