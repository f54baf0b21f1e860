// The squad HUD: registry, the AI team's balancing, kill counting, zoom, pause, the resume
// countdown and the way home.
#include "engine/audio/audio_source.h"
#include "engine/core/scenes.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "game/level/Level_Info.h"
#include "game/squad/CreateAIplayer.h"
#include "game/squad_world.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"

namespace game::squad_tests {
namespace {

using Team = AIproperties::Teamtype;

// The fixture adds a HUD to the squad battlefield; ui stays null until a test calls make_hud.
class SquadHud : public SquadWorld {
protected:
    UIcontrol* ui = nullptr;
    // Adding the component is enough to publish UIcontrol::Obj and zero the static counters,
    // without a step. A test that plants values in those counters to see them survive must
    // therefore do so after this call.
    void make_hud() {
        auto* o = h.create("SquadControl");
        ui = o->add_component<UIcontrol>();
    }
    // Speed zero and a disabled gun keep the agent from moving or shooting, so the health and
    // damage given here change only through what the test does. The values are written after
    // spawn, because SetTeamsNow inside it sets the gun's damage itself. The HUD lists the agent
    // only once a step has run.
    Agent registered(Team team, eng::Vec3 at, float health, float damage) {
        Agent a = spawn(team, at);
        a.health()->health = health;
        a.gun()->DamageToAgents = damage;
        a.brain()->Navigation.SetSpeed(0);
        a.gun()->set_enabled(false);
        return a;
    }
};

TEST_F(SquadHud, BalancingFigures) {
    struct Case {
        int r;
        float m;
    } cases[] = {{1, 1.5f}, {49, 1.5f}, {50, 1.15f}, {100, 1.15f}};
    // The multiplier changes between 49 and 50, so both sides of that edge are tested.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(UIcontrol::BalanceMultiplier(c.r), c.m) << c.r;

    struct Team1 {
        int r;
        float total_health, total_damage;
    } runs[] = {{50, 230, 126.5f}, {49, 300, 165}};
    // Both rows come from the same bases: 230 / 1.15 and 300 / 1.5 give 200 health, 126.5 / 1.15
    // and 165 / 1.5 give 110 damage. The lone ally has only 100 and 10, so the totals hold more
    // than its own share.
    for (const Team1& run : runs) {
        // Agents left from the previous run would be counted again, and the registry would not
        // hold exactly three.
        h.scene().clear();
        eng::test::Harness& fresh = h;
        auto* hud = fresh.create("SquadControl")->add_component<UIcontrol>();
        Agent p = [&] {
            eng::GameObject* o = build_squad_agent(fresh.scene(), 5);
            auto* props = o->get_component<AIproperties>();
            props->AIteamtype = Team::Playerteam;
            // The side has to be chosen before this call, and the gun's damage written after it,
            // since the call overwrites DamageToAgents.
            props->SetTeamsNow();
            o->get_component<tactics::AgentHealth>()->health = 100;
            o->get_component<tactics::AgentGun>()->DamageToAgents = 10;
            return Agent{o, props};
        }();
        std::vector<Agent> foes;
        for (int i = 0; i < 2; ++i) {
            eng::GameObject* o = build_squad_agent(fresh.scene(), 1);
            auto* props = o->get_component<AIproperties>();
            // The side is left as the template has it; the target count of 2 below shows that this
            // is the AI team.
            props->SetTeamsNow();
            foes.push_back(Agent{o, props});
        }
        fresh.step();  // the agents register
        ASSERT_EQ(hud->AllAIagents.size(), 3u);
        // Calling it directly fixes the figure that picks the multiplier. One step is too short
        // for the HUD's own delayed balancing to have run already.
        hud->ApplyBalancing(run.r);
        EXPECT_FLOAT_EQ(hud->AllAIplayersstrength, run.total_health);
        EXPECT_FLOAT_EQ(hud->AllAIplayersdamage, run.total_damage);
        EXPECT_EQ(UIcontrol::Leveltarget, 2);
        EXPECT_EQ(UIcontrol::Noofplayerteammates, 1);
        // Two AI agents split the totals equally.
        for (const Agent& f : foes) {
            // With 50 each foe gets 230 / 2 = 115 health and 126.5 / 2 = 63.25 damage; with 49 it
            // gets 150 and 82.5.
            EXPECT_FLOAT_EQ(f.health()->health, run.total_health / 2);
            EXPECT_FLOAT_EQ(f.gun()->DamageToAgents, run.total_damage / 2);
        }
        EXPECT_FLOAT_EQ(p.health()->health, 100) << "the player team keeps its own";
        EXPECT_TRUE(hud->Profilepicset == nullptr);
    }
}

TEST_F(SquadHud, BalancingRunsAQuarterSecondAfterStart) {
    bake();
    make_hud();
    Agent p = registered(Team::Playerteam, {0, 0, 0}, 100, 5);
    Agent f = registered(Team::AIteam, {0, 0, 30}, 100, 5);
    // Two steps let the agents register but stay well short of the quarter second, so the target
    // is still 0.
    h.step(2);
    EXPECT_EQ(UIcontrol::Leveltarget, 0);
    h.run_for(0.3f);
    EXPECT_EQ(UIcontrol::Leveltarget, 1);
    // The test does not choose the multiplier here, so it checks only that health grew. By the
    // bases above, even 1.15 would give a lone foe 230.
    EXPECT_GT(f.health()->health, 100);
    // Registration: the player-team agent took slot 1 (slot 0 is the human's), the AI one slot 0.
    EXPECT_EQ(p.props->Playerslistindexvalue, 1);
    // The counter is the next free player slot: 0 went to the human and 1 to the ally, which
    // leaves 2.
    EXPECT_EQ(ui->countPlayer, 2);
    EXPECT_EQ(f.props->Playerslistindexvalue, 0);
}

TEST_F(SquadHud, SoloModeCountsTheAITeamOnly) {
    make_hud();
    ui->IsSolomode = true;
    ui->Healthset = h.create("Healthset");
    // Three different coordinates make it visible that only the height changes, from 10 to 325,
    // while 7 and 3 are kept.
    ui->Healthset->transform().set_local_position({7, 10, 3});
    bake();
    Agent f = registered(Team::AIteam, {0, 0, 30}, 100, 5);
    registered(Team::AIteam, {3, 0, 30}, 100, 5);
    registered(Team::Playerteam, {0, 0, 0}, 100, 5);
    h.step();
    ui->ApplyBalancing(10);
    // The ally is registered as well but does not add to the target.
    EXPECT_EQ(UIcontrol::Leveltarget, 2);
    EXPECT_FLOAT_EQ(f.health()->health, 100) << "no balancing in solo mode";
    EXPECT_EQ(ui->Healthset->transform().local_position(), (eng::Vec3{7, 325, 3}));
}

TEST_F(SquadHud, KillsCountAndTheLastOneDisengagesEveryone) {
    bake();
    make_hud();
    Agent p = registered(Team::Playerteam, {0, 0, 0}, 100, 5);
    Agent f1 = registered(Team::AIteam, {0, 0, 40}, 100, 5);
    Agent f2 = registered(Team::AIteam, {4, 0, 40}, 100, 5);
    // Half a second takes the HUD past its delayed balancing, so the target of 2 is in place
    // before the first kill.
    h.run_for(0.5f);
    ASSERT_EQ(UIcontrol::Leveltarget, 2);
    UIcontrol::Enablezoom = true;
    // Balancing has raised the foes' health above 100, so the blow is made large enough to kill
    // with either multiplier.
    f1.health()->Damage(1000, true);
    EXPECT_EQ(UIcontrol::Noofenemieskilled, 1);
    EXPECT_EQ(ui->AllAIagents.size(), 2u) << "the dead agent left the registry";
    EXPECT_TRUE(p.record()->enabled());
    f2.health()->Damage(1000, true);
    // Kills now equal the target, 2 of 2. That ends the fight: zoom is dropped and the surviving
    // ally's components are disabled, which had not happened at 1 of 2.
    EXPECT_EQ(UIcontrol::Noofenemieskilled, 2);
    EXPECT_FALSE(UIcontrol::Enablezoom);
    EXPECT_FALSE(p.record()->enabled()) << "everyone is switched off";
    EXPECT_FLOAT_EQ(p.brain()->Navigation.GetSpeed(), 0);
    // An agent that was switched off can still take damage and die, and an ally's death goes to
    // its own counter, not to the enemy kills.
    p.health()->Damage(1000, true);
    EXPECT_EQ(UIcontrol::Noofplayerteammatesdied, 1);
}

TEST_F(SquadHud, AWaveOfSquadAgentsIsClearedByTheirDeaths) {
    bake();
    auto* tracker = h.create("Waves")->add_component<Level_Info>();
    auto* sp_obj = h.create("Spawn");
    sp_obj->transform().set_position({0, 0, 20});
    // The spawn point makes its agent as soon as the component is added to an active object, so
    // the position must be set first.
    auto* sp = sp_obj->add_component<CreateAIplayer>();
    // The wave lists the spawn point, not the agent it makes, yet the agent's death has to clear
    // the wave. The test makes no HUD, and SetUp cleared UIcontrol::Obj, so the death must be
    // handled without one.
    tracker->Total_Waves.push_back({"Squad", {sp_obj}});
    tracker->Total_Waves.push_back({"Later", {h.create("Other")}});
    h.step();
    ASSERT_EQ(tracker->Enemies_in_Wave.size(), 1u);
    sp->obj->get_component<tactics::AgentHealth>()->Damage(1000, true);
    // Waves are counted from 0, so 1 is the second entry, "Later".
    EXPECT_EQ(tracker->CurrentWave, 1) << "the next wave came";
}

TEST_F(SquadHud, ZoomTogglesTheCrosshairAndPlaysItsClips) {
    make_hud();
    auto* cross = h.create("Cross")->add_component<eng::Image>();
    ui->Crosshair_ = cross;
    auto* src = h.create("Sounds")->add_component<eng::AudioSource>();
    ui->Othersoundsource = src;
    // 8000 samples at 8000 per second last one second, so a clip that was started is still playing
    // when it is checked.
    auto clip = eng::AudioClip::from_samples("zoom", std::vector<float>(8000, 0.2f), 1, 8000);
    h.step();
    // Only clip 1 (zoom in) is there: on plays it, off plays nothing.
    ui->Othersoundclips = {nullptr, clip};
    ui->CheckZoomstatus();
    EXPECT_TRUE(UIcontrol::Enablezoom);
    EXPECT_FALSE(cross->enabled());
    EXPECT_TRUE(src->is_playing());
    // Without this stop the zoom-in sound would still be playing and hide whether zooming out
    // started anything.
    src->stop();
    ui->CheckZoomstatus();
    EXPECT_FALSE(UIcontrol::Enablezoom);
    EXPECT_TRUE(cross->enabled());
    EXPECT_FALSE(src->is_playing());
    // Only clip 0 (zoom out): the other way round.
    ui->Othersoundclips = {clip, nullptr};
    // Zoom is off again at this point, so this call zooms in and meets the empty slot 1; the next
    // one zooms out and plays slot 0.
    ui->CheckZoomstatus();
    EXPECT_FALSE(src->is_playing());
    ui->CheckZoomstatus();
    EXPECT_TRUE(src->is_playing());
}

TEST_F(SquadHud, PauseAndResumeCountdown) {
    bake();
    make_hud();
    ui->Pauseset = h.create("Pause");
    ui->Resumepageset = h.create("Resume");
    ui->Resumepageset->set_active(false);
    ui->Resumefillimg = h.create("Fill")->add_component<eng::Image>();
    Agent a = registered(Team::AIteam, {0, 0, 0}, 100, 5);
    // The helper set the speed to 0; a distinct value is needed to show at the end that
    // re-engaging brings it back.
    a.brain()->Navigation.SetSpeed(3);
    h.step();
    ui->Showpauseset();
    EXPECT_EQ(eng::Time::time_scale(), 0);
    EXPECT_TRUE(ui->Pauseset->active_self());
    ui->Hidepauseset();
    EXPECT_EQ(eng::Time::time_scale(), 1);
    EXPECT_FALSE(ui->Pauseset->active_self());

    ui->ShowResuemPage();
    EXPECT_TRUE(ui->Isresumepageopened);
    EXPECT_TRUE(ui->Resumepageset->active_self());
    EXPECT_FALSE(a.gun()->enabled()) << "agents disengaged";
    h.run_for(2.5f);
    // The countdown lasts 5 seconds, so 2.5 seconds is half the fill; the tolerance of 0.02 equals
    // a tenth of a second.
    EXPECT_NEAR(ui->Resumefillimg->fill_amount(), 0.5f, 0.02f);
    h.run_for(2.6f);
    EXPECT_FALSE(ui->Isresumepageopened);
    EXPECT_FALSE(ui->Resumepageset->active_self());
    // After 5.1 seconds in all the countdown is over, and the timer is back at its full 5 for the
    // next time the page opens.
    EXPECT_FLOAT_EQ(ui->timervalue, 5);
    EXPECT_FALSE(a.gun()->enabled()) << "nothing re-engages them";
    ui->EnableEngageallAgents();
    EXPECT_TRUE(a.gun()->enabled());
    EXPECT_FLOAT_EQ(a.brain()->Navigation.GetSpeed(), 3);
}

TEST_F(SquadHud, GoingHomeGoesThroughTheLoadingPageToTheMenu) {
    // Empty builders are enough, since the test looks only at which scene becomes active.
    h.engine().scenes().register_scene(SceneNames::Loading, 2, [](eng::Scene&) {});
    h.engine().scenes().register_scene(SceneNames::Menu, 1, [](eng::Scene&) {});
    make_hud();
    ui->Loadingset = h.create("Loading");
    ui->Loadingset->set_active(false);
    // Starts from a paused game, so the later check proves that going home sets time running
    // again.
    eng::Time::set_time_scale(0);
    ui->Gotohomenow();
    EXPECT_TRUE(ui->Loadingset->active_self());
    EXPECT_EQ(StaticVariables::_sSceneToLoad, SceneNames::Menu);
    EXPECT_EQ(eng::Time::time_scale(), 1);
    // The scene change takes effect on the next step. Loading becomes active first, while the menu
    // is only noted in _sSceneToLoad.
    h.step();
    EXPECT_EQ(eng::Scenes::active_name(), SceneNames::Loading);
}

TEST_F(SquadHud, ANewHudCountsFromZero) {
    // These counters are static and outlive any one HUD, so leftovers are planted before the new
    // one is made.
    UIcontrol::Noofplayerteammates = 4;
    UIcontrol::Noofenemieskilled = 3;
    UIcontrol::Leveltarget = 8;
    CreateAIplayer::count = 4;
    UIcontrol::Enableshoot = true;
    make_hud();
    EXPECT_EQ(UIcontrol::Obj.get(), ui);
    EXPECT_EQ(UIcontrol::Noofplayerteammates, 0);
    EXPECT_EQ(UIcontrol::Noofenemieskilled, 0);
    EXPECT_EQ(UIcontrol::Leveltarget, 0);
    EXPECT_EQ(CreateAIplayer::count, 0);
    EXPECT_FALSE(UIcontrol::Enableshoot);
}

TEST_F(SquadHud, DrawsWithoutReplacementAndIcons) {
    make_hud();
    ui->Allrobotindexlist = {7, 8, 9};
    std::vector<int> got;
    for (int i = 0; i < 3; ++i) got.push_back(UIcontrol::GetRandomRobotsNumber());
    // The draw order is random, so the results are sorted; together they must be each index
    // exactly once.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{7, 8, 9}));
    // The three draws used up the list, and -1 reports that nothing is left. The drone list was
    // never filled and answers the same.
    EXPECT_EQ(UIcontrol::GetRandomRobotsNumber(), -1);
    EXPECT_EQ(UIcontrol::GetRandomDroneNumber(), -1);
    ui->Allusernames = {"Hawk"};
    EXPECT_EQ(UIcontrol::GetRandomplayername(), "Hawk");
    // Names, unlike robot indices, are not used up by drawing: the only name comes back twice.
    EXPECT_EQ(UIcontrol::GetRandomplayername(), "Hawk");

    auto* slot = h.create("Slot");
    ui->AllAIplayerimages.emplace_back(slot->add_component<eng::Image>());
    // The HUD is given only the slot's image, so it has to find the cross among the slot's
    // children. Alpha 0 hides it until the icon is disabled.
    auto* cross = h.create("Dead", &slot->transform())->add_component<eng::Image>();
    cross->set_alpha(0);
    ui->DisableAIplayerIcon(0);
    EXPECT_FLOAT_EQ(cross->color.a, 1);
    ui->DisableAIplayerIcon(5);  // no such slot: nothing happens
}

}  // namespace
}  // namespace game::squad_tests
