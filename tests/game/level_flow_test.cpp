/*
 * Follows a level from its waves to its result: targets and enemies are cleared, the player is
 * hurt, the clock runs, and the outcome is recorded. The fixture builds the managers without level
 * content, and each test adds the waves or counters it needs. GameManager's state is what ties the
 * parts together, because a win, a failure or a hit takes effect only while the level is in play.
 * Wins are then followed through delayed calls into saved stars, unlocked levels, medals and cash.
 * Counters that feed the accuracy must be set a frame before the win that uses it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "game/hud/PlayAreaManager.h"
#include "game/hud/Tween_LC.h"
#include "game/level/GameManager.h"
#include "game/level/LevelDetailsManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/level/WaveEnemy.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/ends_before_write.h"
#include "support/harness.h"
#include "support/temp_path.h"

using namespace game;

namespace {

// The level scene's managers, without any content.
struct LevelFlow : ::testing::Test {
    // Owns the scene in which the components pointed to below live; build fills those pointers.
    eng::test::Harness h;
    GameManager* gm = nullptr;
    PlayAreaManager* hud = nullptr;
    TimerScript* timer = nullptr;
    PlayerManager* pm = nullptr;
    TPS_Controls* pc = nullptr;
    LevelManager* lm = nullptr;
    LevelDetailsManager* details = nullptr;

    // The order matters: the help flag is set before the first frame, and that frame runs only
    // when every manager has been built and wired.
    void SetUp() override {
        begin_run(h.engine());
        StaticVariables::set_iHelpDone(1);  // no help panel pausing level 1
        build();
        h.step();  // the level set-up runs on the first frame
    }
    // Components are added first and their references filled in afterwards, all inside one
    // ConstructionBatch that lasts until the function returns.
    void build() {
        eng::ConstructionBatch batch;
        auto* managers = h.create("Managers");
        gm = managers->add_component<GameManager>();
        gm->LevelComplete_Obj = h.create("LevelComplete");
        gm->LevelFail_Obj = h.create("LevelFail");
        gm->LevelComplete_Obj->set_active(false);
        gm->LevelFail_Obj->set_active(false);
        lm = managers->add_component<LevelManager>();
        lm->LevelObjs.push_back(h.create("Content"));
        lm->LevelPositions.push_back(h.create("Start"));
        gm->LevelTime = {300};
        details = managers->add_component<LevelDetailsManager>();
        auto* canvas = h.create("Canvas");
        hud = canvas->add_component<PlayAreaManager>();
        timer = canvas->add_component<TimerScript>();
        timer->TimerTimeInSec = 300;
        timer->Text_Time = h.create("Time", &canvas->transform())->add_component<eng::Text>();
        auto* reason = h.create("FailReason", &gm->LevelFail_Obj->transform());
        timer->Text_LF = reason->add_component<eng::Text>();
        auto* player = h.create("Player");
        pm = player->add_component<PlayerManager>();
        pc = player->add_component<TPS_Controls>();
        // The player and the timer share one label, so the fail page shows the reason of whichever
        // ended the level.
        pm->Text_LF = timer->Text_LF;
    }

    // A target wave under `parent` with `n` targets and an optional run target.
    LevelInfo::Waves make_target_wave(eng::GameObject* parent, int n, bool with_pos) {
        LevelInfo::Waves w;
        w.mg_WaveObj = h.create("Wave", &parent->transform());
        // Left inactive so that a test can see LevelInfo switch the wave on.
        w.mg_WaveObj->set_active(false);
        w.mg_EnemyObj = h.create("Targets", &w.mg_WaveObj->transform());
        // The targets are plain children; the wave's size is taken from how many there are.
        for (int i = 0; i < n; ++i) h.create("Target", &w.mg_EnemyObj->transform());
        // Placed beside the wave object and not under it, so switching the wave off does not
        // affect the run target. Without `with_pos` the reference stays unset.
        if (with_pos) w.mt_PlayerPos = h.create("RunTo", &parent->transform());
        return w;
    }
};

TEST_F(LevelFlow, OneTargetWaveCountsUpAndCompletesTheLevel) {
    auto* content = h.create("Level1");
    // Kept inactive until the wave list is filled, so that LevelInfo starts with its waves already
    // in place.
    content->set_active(false);
    LevelInfo* info = content->add_component<LevelInfo>();
    info->m_LevelData.m_Waves.push_back(make_target_wave(content, 3, false));
    content->set_active(true);
    h.step();
    EXPECT_EQ(info->mi_TotalEnemies, 3);
    EXPECT_TRUE(info->m_LevelData.m_Waves[0].mg_WaveObj->active_self());
    for (int done = 1; done <= 3; ++done) {
        // Checked before each call: the first two targets leave the level in play and only the
        // third wins it.
        EXPECT_EQ(gm->CurrentGameState, GameStates::At_InGame);
        info->Check_LevelTargets();
        EXPECT_EQ(hud->_iTargetDoneCount, done);
    }
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LC);
    EXPECT_TRUE(info->is_invoking("Call_LC"));
    info->Check_LevelTargets();  // nothing left: ignored
    EXPECT_EQ(hud->_iTargetDoneCount, 3);
    // Just past the two-second mark, by which time the delayed Call_LC is no longer pending.
    h.run_for(2.05f);
    EXPECT_FALSE(info->is_invoking("Call_LC"));
}

TEST_F(LevelFlow, ALevelWonByItsTargetsKeepsItsStars) {
    // With Is_Test set, SelectedLevel decides which level's record is written.
    lm->Is_Test = true;
    lm->SelectedLevel = 1;
    const std::string key = GameManager::StarRecordKey(1);
    eng::Prefs::set_string(key, "010");  // a star once earned stays earned
    auto* content = h.create("Level1");
    content->set_active(false);
    LevelInfo* info = content->add_component<LevelInfo>();
    info->m_LevelData.m_Waves.push_back(make_target_wave(content, 2, false));
    content->set_active(true);
    h.step();
    gm->TotalKills = 4;
    gm->HeadShotCount = 0;
    gm->ShootedBulletCount = 10;
    // Accuracy is worked out in a frame, 4 kills in 10 shots giving 40, so this step has to come
    // before the winning target.
    h.step();  // accuracy 40
    info->Check_LevelTargets();
    EXPECT_EQ(eng::Prefs::get_string(key, ""), "010");  // not won yet
    info->Check_LevelTargets();
    // The stored middle star is merged with the new ones: "010" becomes "111" and is not
    // overwritten.
    EXPECT_EQ(eng::Prefs::get_string(key, ""), "111");
    EXPECT_EQ(GameManager::ShownStars(1), "111");
}

TEST_F(LevelFlow, TheLastTargetAfterAFailDoesNotCompleteTheLevel) {
    auto* content = h.create("Level1");
    content->set_active(false);
    LevelInfo* info = content->add_component<LevelInfo>();
    info->m_LevelData.m_Waves.push_back(make_target_wave(content, 1, false));
    content->set_active(true);
    h.step();
    // The state is forced to failed with one target left, which would otherwise be the winning
    // one.
    gm->CurrentGameState = GameStates::At_LF;
    info->Check_LevelTargets();
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LF);
    EXPECT_FALSE(info->is_invoking("Call_LC"));
}

TEST_F(LevelFlow, SecondTargetWaveTakesOverAndThePlayerRunsThereAfterOneSecond) {
    auto* content = h.create("Level1");
    content->set_active(false);
    LevelInfo* info = content->add_component<LevelInfo>();
    info->m_LevelData.m_Waves.push_back(make_target_wave(content, 1, false));
    info->m_LevelData.m_Waves.push_back(make_target_wave(content, 2, true));
    content->set_active(true);
    h.step();
    auto& waves = info->m_LevelData.m_Waves;
    // The total covers both waves, 1 + 2, although only the first is active.
    EXPECT_EQ(info->mi_TotalEnemies, 3);
    EXPECT_FALSE(waves[1].mg_WaveObj->active_self());

    info->Check_LevelTargets();
    EXPECT_EQ(info->_iWavenum, 1);
    EXPECT_FALSE(waves[0].mg_WaveObj->active_self());
    EXPECT_TRUE(waves[1].mg_WaveObj->active_self());
    EXPECT_EQ(waves[1].mi_TargetsinWaves, 2);
    EXPECT_TRUE(pc->_tCurrentPos == waves[1].mt_PlayerPos);  // at once
    EXPECT_FALSE(pc->mb_CanAutoMove);
    // The run target is set immediately but movement waits: not yet at 0.9 s, allowed by 1.1 s.
    h.run_for(0.9f);
    EXPECT_FALSE(pc->mb_CanAutoMove);
    h.run_for(0.2f);
    EXPECT_TRUE(pc->mb_CanAutoMove);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_InGame);
    EXPECT_EQ(hud->_iTargetDoneCount, 1);
}

// An enemy that only counts the wave alerts it receives.
struct AlertCounter : eng::Component, WaveEnemy {
    int alerts = 0;
    void AlertFromWave() override { ++alerts; }
};

// Adds enemy waves to the fixture. Its build(sizes) hides the inherited build(), but
// LevelFlow::SetUp still calls its own, so the managers exist before a test adds waves.
struct EnemyWaves : LevelFlow {
    Level_Info* tracker = nullptr;
    std::vector<std::vector<eng::GameObject*>> enemies;

    // Reads the counter on each listed enemy, so it may be called only while all of them still
    // exist.
    int alerts() const {
        int n = 0;
        for (auto& wave : enemies)
            for (auto* e : wave) n += e->get_component<AlertCounter>()->alerts;
        return n;
    }

    // Creates one group per entry in `sizes`, with that many soldiers. Only the first group starts
    // active; the tracker has to switch on the later ones.
    void build(std::vector<int> sizes) {
        auto* holder = h.create("EnemyWaves");
        tracker = holder->add_component<Level_Info>();
        for (size_t w = 0; w < sizes.size(); ++w) {
            auto* group = h.create("Group", &holder->transform());
            group->set_active(w == 0);
            Level_Info::Waves wave;
            wave.WaveName = "Wave " + std::to_string(w + 1);
            enemies.emplace_back();
            for (int i = 0; i < sizes[w]; ++i) {
                auto* e = h.create("Soldier", &group->transform());
                e->add_component<AlertCounter>();
                wave.Enemies.push_back(e);
                enemies.back().push_back(e);
            }
            // The wave is added after its enemies are listed, since push_back stores a copy.
            tracker->Total_Waves.push_back(wave);
        }
        // The frame lets the tracker start and load its first wave into Enemies_in_Wave.
        h.step();
    }
    // Reports a death in two steps: the enemy leaves the list, then the list is checked for being
    // empty. In the other order the last enemy would still be counted. The object itself is not
    // destroyed.
    void kill(eng::GameObject* e) {
        tracker->RemoveEnemy(e);
        tracker->checkEnemies();
    }
};

TEST_F(EnemyWaves, ClearingEveryWaveWinsAfterTwoSeconds) {
    build({2, 1});
    ASSERT_EQ(tracker->Enemies_in_Wave.size(), 2u);
    eng::GameObject* second_group = &enemies[1][0]->transform().parent()->game_object();
    kill(enemies[0][0]);
    // One of two soldiers is down, so the wave must not advance yet.
    EXPECT_EQ(tracker->CurrentWave, 0);
    kill(enemies[0][1]);
    EXPECT_EQ(tracker->CurrentWave, 1);
    EXPECT_TRUE(second_group->active_self());
    ASSERT_EQ(tracker->Enemies_in_Wave.size(), 1u);
    kill(enemies[1][0]);
    // The state changes at the last kill, while the page opens about two seconds later.
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LC);
    EXPECT_FALSE(gm->LevelComplete_Obj->active_self());
    h.run_for(2.05f);
    EXPECT_TRUE(gm->LevelComplete_Obj->active_self());
}

TEST_F(EnemyWaves, WinIsRefusedOnceTheLevelHasEnded) {
    for (GameStates ended : {GameStates::At_LC, GameStates::At_LF}) {
        SCOPED_TRACE(int(ended));
        // Each pass gets its own tracker and a single soldier, whose death would win a level still
        // in play.
        build({1});
        gm->CurrentGameState = ended;
        kill(enemies.back()[0]);
        EXPECT_FALSE(gm->is_invoking("LevelWin"));
        h.run_for(2.1f);
        EXPECT_FALSE(gm->LevelComplete_Obj->active_self());
        EXPECT_EQ(gm->CurrentGameState, ended);
        // Drops the pointers of this pass so that the list holds only the next pass's soldiers.
        enemies.clear();
    }
    // Nor does a late failure (the time running out) undo a win.
    gm->CurrentGameState = GameStates::At_LC;
    gm->LevelFail_Call();
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LC);
    EXPECT_FALSE(gm->LevelFail_Obj->active_self());
}

TEST_F(EnemyWaves, AWaveIsAlertedOncePerWave) {
    build({3, 2});
    tracker->MakingAlertEnemy();
    tracker->MakingAlertEnemy();
    // Two calls but one alert each for three soldiers: the second call is ignored while the wave
    // is already alerted.
    EXPECT_EQ(alerts(), 3);
    // Clearing the wave moves on to the next one and resets the alert flag.
    for (auto* e : enemies[0]) kill(e);
    EXPECT_FALSE(tracker->Is_EnemiesAlert);
    tracker->MakingAlertEnemy();
    tracker->MakingAlertEnemy();
    // The 3 alerts from the first wave plus 2 from the second; the soldiers already down get no
    // more.
    EXPECT_EQ(alerts(), 5);
}

TEST_F(EnemyWaves, ADestroyedEnemyNoLongerHoldsItsWave) {
    build({2, 1});
    // Destroyed without being reported to the tracker, so killing the other soldier must be enough
    // to clear the wave of two.
    eng::destroy(enemies[0][0]);
    h.step();
    kill(enemies[0][1]);
    EXPECT_EQ(tracker->CurrentWave, 1);
}

// `reaction` tells whether the hit should start the player's hit animation, seen through its
// pending HitEnd call.
struct DamageCase {
    int level;
    float health, hit, expected;
    bool reaction;
};

TEST_F(LevelFlow, PlayerDamage) {
    // On level 1 a hit of 30 costs only 2 health (100 to 98), while on level 2 it costs the full
    // 30. A hit of 30 causes a reaction and one of 20 does not. With 1 health left the result
    // stops at 0 and does not become -1.
    for (auto c : {DamageCase{1, 100, 30, 98, false}, DamageCase{2, 100, 30, 70, true},
                   DamageCase{2, 100, 20, 80, false}, DamageCase{1, 1, 30, 0, false}}) {
        // Packs level and hit into one number for the failure message: level 2 with a hit of 30
        // reads 2030.
        SCOPED_TRACE(c.level * 1000 + c.hit);
        StaticVariables::set_mi_CurrentLevel(c.level);
        pm->PlayerHealth = c.health;
        // Clears a HitEnd left pending by an earlier case, which would look like a reaction to
        // this hit.
        pc->cancel_invoke();
        pm->PlayerDamage(c.hit);
        EXPECT_FLOAT_EQ(pm->PlayerHealth, c.expected);
        EXPECT_FLOAT_EQ(pm->BloodAmount, 0.35f);
        EXPECT_EQ(pc->is_invoking("HitEnd"), c.reaction);  // the hit reaction's end
        // A hit that empties the health opens the revive offer and stops the timer, and hits are
        // ignored in that condition. Both are restored so that a case added later starts in play.
        gm->CurrentGameState = GameStates::At_InGame;
        timer->Is_RunTimer = true;
    }
}

// Won or lost, an ended level hurts nobody, though the timer's flag still reads running.
TEST_F(LevelFlow, NothingHurtsThePlayerOnceTheLevelHasEnded) {
    StaticVariables::set_mi_CurrentLevel(2);
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        gm->CurrentGameState = GameStates::At_InGame;
        pm->PlayerHealth = 44;
        if (won)
            gm->LevelWin_Call(0);
        else
            gm->LevelFail_Call();
        h.step();
        // With the timer flag still set, the refusal of damage below must come from the game
        // state.
        EXPECT_TRUE(timer->Is_RunTimer);
        // Five hits of 30 would take 150, far more than the 44 left, so even one that got through
        // would show.
        for (int i = 0; i < 5; ++i) pm->PlayerDamage(30);
        EXPECT_FLOAT_EQ(pm->PlayerHealth, 44);
        EXPECT_EQ(gm->CurrentGameState, won ? GameStates::At_LC : GameStates::At_LF);
    }
}

TEST_F(LevelFlow, HealthRunningOutOpensTheReviveOfferOnce) {
    StaticVariables::set_mi_CurrentLevel(3);
    pm->PlayerHealth = 10;
    // 10 - 25 is clamped to 0, and the same call opens the offer.
    pm->PlayerDamage(25);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 0);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_Revive);
    EXPECT_TRUE(hud->_isHealthBased);
    EXPECT_FALSE(timer->Is_RunTimer);

    pm->PlayerHealth = 5;  // even with health left, a stopped timer ignores hits
    pm->PlayerDamage(25);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 5);
    // Back to the dead player's value, so that the 50 after the resume comes from the reward.
    pm->PlayerHealth = 0;

    timer->TimerTimeInSec = 0;  // time running out meanwhile changes nothing
    // The offer must remain one for lost health. If the clock took over, the flag would flip and
    // the video would bring back time instead.
    h.step(3);
    EXPECT_TRUE(hud->_isHealthBased);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_Revive);

    hud->Call_ResumeGamePlay();  // the video was watched
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_InGame);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 50);
    EXPECT_TRUE(timer->Is_RunTimer);
}

TEST_F(LevelFlow, DeathRoutineFailsTheLevelOnlyWhileItRuns) {
    // The routine on a level in play: it sets the health to 0, marks the player dead, writes the
    // reason and opens the fail page.
    pm->PlayerDieCallHold();
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LF);
    EXPECT_TRUE(gm->LevelFail_Obj->active_self());
    EXPECT_EQ(pm->Text_LF->text, "You Dead!");
    EXPECT_EQ(pc->PlayerState, PlayerStates::Dead);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 0);

    // Page, state and label are put back by hand, so that anything set after the second call is
    // its own doing.
    gm->LevelFail_Obj->set_active(false);
    gm->CurrentGameState = GameStates::At_LC;
    pm->Text_LF->text.clear();
    pm->PlayerDieCall();
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LC);
    EXPECT_FALSE(gm->LevelFail_Obj->active_self());
    EXPECT_TRUE(pm->Text_LF->text.empty());
}

struct TimerCase {
    float start;  // seconds left before one 0.25 s frame
    const char* label;
    bool red;
};

TEST_F(LevelFlow, TimerLabelAndColour) {
    // After the 0.25 s frame, 4.20 s reads 00:05 and 65.30 s reads 01:06, so seconds are rounded
    // up. Exactly 5.00 s is still white, which puts red strictly below five. The last case goes
    // below zero and is held at 00:00; it stands last because running out stops the timer.
    for (auto c : {TimerCase{4.45f, "00:05", true}, TimerCase{5.25f, "00:05", false},
                   TimerCase{65.55f, "01:06", false}, TimerCase{0.1f, "00:00", true}}) {
        SCOPED_TRACE(c.start);
        timer->TimerTimeInSec = c.start;
        // Steps the engine directly, with a frame length given here, so that the time left is
        // known exactly.
        h.engine().step(0.25f);
        EXPECT_EQ(timer->Text_Time->text, c.label);
        EXPECT_EQ(timer->Text_Time->color, c.red ? eng::Color(1, 0, 0, 1) : eng::Color(1, 1, 1, 1));
    }
}

TEST_F(LevelFlow, TimeUpOpensATimeReviveAndTheVideoAddsThirtySeconds) {
    timer->TimerTimeInSec = 0.01f;
    h.step(2);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_Revive);
    EXPECT_FALSE(hud->_isHealthBased);
    EXPECT_FALSE(timer->Is_RunTimer);
    hud->Call_ResumeGamePlay();
    // The 30 added seconds land on what was left, which may be slightly below zero after the last
    // frame, so the bound is a little under 30.
    EXPECT_GT(timer->TimerTimeInSec, 29.0f);
    EXPECT_TRUE(timer->Is_RunTimer);

    // Declining the offer is played by calling the timer's fail entry directly; it writes the
    // reason for lost time.
    timer->Call_LFFromTimer();
    EXPECT_EQ(timer->Text_LF->text, "Time Up!");
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LF);
}

// One win: the counters before it, what was stored already, and what must be stored afterwards.
// Records are three characters, one per star, with 1 for earned.
struct BookCase {
    const char* name;
    int level, kills, heads, shots;
    const char* prior_record;  // nullptr: none yet
    int prior_unlocked;        // -1: none yet
    const char* record;
    int unlocked;
    int cash;
};

TEST_F(LevelFlow, LevelCompleteBookkeeping) {
    // Cash is the level's 1000 plus 100 for each head shot, so 2 head shots give 1200. Winning
    // level 3 with 5 open leaves 5, while winning level 5 opens 6. "010" merged with a run worth
    // "101" gives "111", and a record that is too short still ends as three characters.
    const BookCase cases[] = {
        {"4 kills 2 heads 10 shots", 1, 4, 2, 10, nullptr, -1, "101", 2, 1200},
        {"no kills", 2, 0, 0, 0, nullptr, -1, "110", 3, 1000},
        {"stars stay earned", 2, 4, 2, 10, "010", -1, "111", 3, 1200},
        {"old level", 3, 1, 0, 10, nullptr, 5, "100", 5, 1000},
        {"highest level", 5, 1, 0, 2, nullptr, 5, "101", 6, 1000},
        {"damaged record", 1, 0, 0, 0, "1", -1, "110", 2, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stars, unlocks and rewards are all kept in the preferences, so each case starts from an
        // empty store.
        eng::Prefs::delete_all();
        lm->Is_Test = true;
        lm->SelectedLevel = c.level;
        // The fractions test the conversion to whole numbers: 150.7 medals must be stored as 150
        // and 1000.4 cash as 1000. Five entries cover the highest level used.
        details->LevelReward.assign(5, eng::Vec2{150.7f, 1000.4f});
        gm->TotalKills = c.kills;
        gm->HeadShotCount = c.heads;
        gm->ShootedBulletCount = c.shots;
        gm->Accuracy = 0;
        gm->CurrentGameState = GameStates::At_InGame;
        std::string key = GameManager::StarRecordKey(c.level);
        // Records are stored 25 numbers above the level, so level 1 uses StarCount26.
        EXPECT_EQ(key, "StarCount" + std::to_string(c.level + 25));
        if (c.prior_record) eng::Prefs::set_string(key, c.prior_record);
        if (c.prior_unlocked >= 0) eng::Prefs::set_int("UnlockedLevels", c.prior_unlocked);
        auto* screen = gm->LevelComplete_Obj->add_component<Tween_LC>();
        screen->StarsGold.clear();
        for (int i = 0; i < 3; ++i) {
            auto* star = h.create("Gold", &gm->LevelComplete_Obj->transform());
            // Created dark, so that a lit star at the end is the result screen's work.
            star->set_active(false);
            screen->StarsGold.push_back(star);
        }

        h.step();  // accuracy from the counters
        gm->LevelWin_Call(0.5f);
        // Covers the 0.5 s delay of the win and the time the screen needs to light its stars.
        h.run_for(2.6f);
        EXPECT_EQ(eng::Prefs::get_string(key, ""), c.record);
        EXPECT_EQ(eng::Prefs::get_int("UnlockedLevels", 0), c.unlocked);
        EXPECT_EQ(eng::Prefs::get_int("TotalBadgeB", 0), 150);
        EXPECT_EQ(eng::Prefs::get_int("TotalCashA", 0), c.cash);
        for (auto& star : screen->StarsGold)  // the screen lights all three
            EXPECT_TRUE(star->active_self());
        // The page object is reused by the next case, which adds a screen of its own.
        eng::destroy(screen);
    }
}

TEST_F(LevelFlow, AWinsRewardsLandTogetherEvenWhenTheGameIsKilledPartWay) {
    const std::string dir = eng::test::unique_temp_dir();
    const std::string path = dir + "/prefs.sqlite3";
    lm->Is_Test = true;
    lm->SelectedLevel = 1;
    details->LevelReward.assign(1, eng::Vec2{150, 1000});
    // `n` is passed to the store wrapper as the write before which the process ends, so the passes
    // interrupt the saving at successive points.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // Removes the database of the previous pass, whose values would otherwise pass for this
        // one's.
        std::filesystem::remove_all(dir);
        // The child gets its own copy of the engine and can be ended in the middle of a win, while
        // the parent's fixture stays as it was.
        pid_t pid = fork();
        if (pid == 0) {
            h.engine().set_prefs(
                std::make_unique<eng::test::EndsBeforeWrite>(eng::make_sqlite_prefs(path), n));
            gm->CurrentGameState = GameStates::At_InGame;
            gm->LevelWin_Call(0.0f);
            h.run_for(0.1f);
            // Reached when the win finishes without being cut off. _exit ends the child at once,
            // without running destructors or the rest of the test run a second time.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Checks for an ordinary exit, so a child that crashed fails the test and is not mistaken
        // for an interrupted save.
        ASSERT_TRUE(WIFEXITED(status));
        // Opened only after the child has ended, so it shows what a restarted game would find.
        auto store = eng::make_sqlite_prefs(path);
        const bool kept[] = {store->read("UnlockedLevels").has_value(),
                             store->read("TotalBadgeB").has_value(),
                             store->read("TotalCashA").has_value(),
                             store->read(GameManager::StarRecordKey(1)).has_value()};
        // All four must agree with the first: none stored or all stored. Which of the two is
        // expected is left open, as it depends on where the cut fell.
        for (bool k : kept) EXPECT_EQ(k, kept[0]) << "medals, cash, unlock and stars differ";
    }
    std::filesystem::remove_all(dir);
}

TEST_F(LevelFlow, RewardCountersStopAtTheirLimit) {
    lm->Is_Test = true;
    lm->SelectedLevel = 1;
    // With only 10 left before the limit, adding a million would overflow an int, so the sum has
    // to be capped.
    details->LevelReward.assign(1, eng::Vec2{1000000, 1000000});
    eng::Prefs::set_int("TotalBadgeB", INT_MAX - 10);
    eng::Prefs::set_int("TotalCashA", INT_MAX - 10);
    // At 100 cash a head shot, the bonus itself is too large for an int, before it is added to the
    // balance.
    gm->HeadShotCount = INT_MAX;
    gm->CurrentGameState = GameStates::At_InGame;
    gm->LevelWin_Call(0.0f);
    h.run_for(0.1f);
    EXPECT_EQ(eng::Prefs::get_int("TotalBadgeB", 0), INT_MAX);
    EXPECT_EQ(eng::Prefs::get_int("TotalCashA", 0), INT_MAX);
}

TEST_F(LevelFlow, AccuracyIsKillsPerShotAndSurvivesKillsWithoutShots) {
    gm->TotalKills = 4;
    gm->ShootedBulletCount = 10;
    h.step();
    EXPECT_FLOAT_EQ(gm->Accuracy, 40);
    gm->TotalKills = 5;
    // Five kills over zero shots has no ratio, so the last known accuracy of 40 is kept.
    gm->ShootedBulletCount = 0;  // a counter that a kill by grenade could leave at 0
    h.step();
    EXPECT_FLOAT_EQ(gm->Accuracy, 40);
}

TEST_F(LevelFlow, EnemyWaveWinOpensTheNextLevelInLevelSelection) {
    struct Case {
        int level, unlocked_before, unlocked_after;
    };
    // Level 1 opens 2, level 3 leaves 5 alone, level 5 opens 6, and level 15 stays at 15, the
    // highest.
    for (const Case& c : {Case{1, 1, 2}, Case{3, 5, 5}, Case{5, 5, 6}, Case{15, 15, 15}}) {
        SCOPED_TRACE(c.level);
        eng::Prefs::delete_all();
        // Written after the wipe, which would otherwise remove it again.
        StaticVariables::set_mi_UnlockedLevels(c.unlocked_before);
        lm->Is_Test = true;
        lm->SelectedLevel = c.level;
        // One entry per level up to 15, so the highest case still finds its reward.
        details->LevelReward.assign(15, eng::Vec2{1, 100});
        gm->CurrentGameState = GameStates::At_InGame;
        gm->LevelWin_Call(0.1f);
        h.run_for(0.5f);
        EXPECT_EQ(StaticVariables::mi_UnlockedLevels(), c.unlocked_after);
    }
}

TEST_F(LevelFlow, ResultButtonsLeaveThroughTheLoadingScene) {
    // An empty scene under the loading scene's name gives the queued switch somewhere to go.
    eng::Scenes::manager().register_scene("LoadingScene", 2, [](eng::Scene&) {});
    struct Case {
        int button;  // 0 retry, 1 home, 2 next
        const char* scene_to_load;
        bool levelsel_before, levelsel_after;
    };
    // "Untitled" is the name of the harness's active scene, which is what retry reloads. Home and
    // next start with the level-selection flag opposite to the value they must set; retry leaves
    // it alone.
    const Case cases[] = {
        {0, "Untitled", true, true}, {1, "0_Menu", true, false}, {2, "0_Menu", false, true}};
    for (const Case& c : cases) {
        StaticVariables::_sSceneToLoad = "1_Mud_Envi";
        StaticVariables::mb_ShowLevelsel = c.levelsel_before;
        // Time is stopped, as on a paused page, to show that each button starts it again before
        // leaving.
        eng::Time::set_time_scale(0);
        if (c.button == 0) gm->BtnRetry_Call();
        if (c.button == 1) gm->BtnHome_Call();
        if (c.button == 2) gm->BtnNext_Call();
        EXPECT_EQ(StaticVariables::_sSceneToLoad, c.scene_to_load);
        EXPECT_EQ(StaticVariables::mb_ShowLevelsel, c.levelsel_after);
        EXPECT_EQ(eng::Time::time_scale(), 1.0f);
        EXPECT_TRUE(eng::Scenes::manager().switch_pending());
    }
    // The buttons only queue the switch; this frame carries it out.
    h.step();
    EXPECT_EQ(eng::Scenes::active_name(), "LoadingScene");
}

}  // namespace
