/*
 * Exercises the HUD's level-end, revive, pause and button logic on a small hand-built scene
 * instead of a shipped level. The fixture creates the game manager, timer, player and HUD and
 * wires the HUD's pages and labels by hand. Tests then set the level, usually run a frame, call
 * the HUD's handlers directly and step simulated time to see what follows. Progress and coins are
 * read back from StaticVariables, and the outcome of a rewarded video is chosen before the call
 * that shows it. Scene changes are checked as a pending switch plus the name of the scene to load.
 */
#include <gtest/gtest.h>

#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/sdk/rewarded_video.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/FirebaseAnalytics_Orvo.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/SniperManager.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

// The HUD with its pages, the level-flow components it reports to, and a scripted video network.
struct HudTest : ::testing::Test {
    // The harness holds the scene; the raw pointers below refer to components created in it and
    // are filled by SetUp.
    eng::test::Harness h;
    PlayAreaManager* hud = nullptr;
    GameManager* gm = nullptr;
    TimerScript* timer = nullptr;
    PlayerManager* pm = nullptr;
    // A running count of videos shown, whatever their outcome: a skipped one followed by a
    // rewarded one gives 2.
    static int videos() { return sdk::rewarded_video().shown(); }
    // The outcome applies to later videos until it is changed again, so it must be set before the
    // call that shows one.
    static void videoResult(bool rewarded) {
        sdk::rewarded_video().settings().outcome =
            rewarded ? sdk::RewardedVideo::Outcome::Rewarded : sdk::RewardedVideo::Outcome::Skipped;
    }

    // Pages start inactive, so a later active_self() of true means that the HUD opened them.
    GameObject* hidden(const std::string& name) {
        GameObject* o = h.create(name);
        o->set_active(false);
        return o;
    }
    Text* text(const std::string& name) { return h.create(name)->add_component<Text>(); }

    // Runs no frame itself. Tests that depend on a level or on the help flag set them first and
    // then step, because the first frame decides whether the help panel opens.
    void SetUp() override {
        begin_run(h.engine());
        StaticVariables::set_iHelpDone(1);
        videoResult(true);
        gm = h.create("GameManager")->add_component<GameManager>();
        timer = h.create("Timer")->add_component<TimerScript>();
        // Long enough that the clock cannot run out during the few seconds a test simulates and
        // open a revive offer of its own.
        timer->TimerTimeInSec = 100;
        pm = h.create("Player")->add_component<PlayerManager>();
        hud = h.create("HUD")->add_component<PlayAreaManager>();
        hud->Obj_LC = hidden("Obj_LC");
        hud->Obj_LF = hidden("Obj_LF");
        hud->mg_Revive = hidden("mg_Revive");
        hud->mg_Pause = hidden("mg_Pause");
        hud->mg_Help = hidden("mg_Help");
        hud->im_ReviveFill = h.create("Fill")->add_component<Image>();
        hud->Text_TotalKills = text("Kills");
        hud->Text_HeadShots = text("Heads");
        hud->Text_lvlReward = text("LevelReward");
        hud->Text_TotalRewards = text("Total");
        hud->mslider_Sensitivity = h.create("Slider")->add_component<Slider>();
        // The range must contain the 4.5 and 2.0 that the pause test puts on the slider, or they
        // would be clamped.
        hud->mslider_Sensitivity->set_range(0, 10);
    }
    void level(int current, int unlocked) {
        StaticVariables::set_mi_CurrentLevel(current);
        StaticVariables::set_mi_UnlockedLevels(unlocked);
    }
};

TEST_F(HudTest, LevelCompleteRewardAndDoubleReward) {
    level(4, 4);
    h.step();
    hud->_iTargetDoneCount = 6;
    hud->_iHeadShotCount = 2;
    hud->Call_LC();
    // Call_LC opens the page after a delay: still closed at 0.2 s, open by 0.3 s.
    h.run_for(0.2f);
    EXPECT_FALSE(hud->Obj_LC->active_self());
    h.run_for(0.1f);
    EXPECT_TRUE(hud->Obj_LC->active_self());
    // 2500 x 4 + 50 x 6 + 100 x 2
    EXPECT_EQ(hud->_iLevelReward, 10000);
    EXPECT_EQ(hud->_iTotalRewards, 10500);
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 10500);
    EXPECT_EQ(StaticVariables::mi_UnlockedLevels(), 5);
    // The labels are read well after the page opens, once their final numbers are in place.
    h.run_for(1.2f);
    EXPECT_EQ(hud->Text_TotalKills->text, " 6");
    EXPECT_EQ(hud->Text_HeadShots->text, " 2");
    EXPECT_EQ(hud->Text_lvlReward->text, " 10000");
    EXPECT_EQ(hud->Text_TotalRewards->text, " 10500");

    hud->Call_DoubleRew();
    EXPECT_EQ(videos(), 1);
    // 10500 + 10000 = 20500: the 500 for targets and head shots is not paid twice.
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 20500);  // the level part once more
    // A skipped video pays nothing, so the balance has to stay where the rewarded one left it.
    videoResult(false);
    hud->Call_DoubleRew();
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 20500);
}

TEST_F(HudTest, UnlockingRules) {
    struct Case {
        int level, unlocked, after;
    };
    // Winning the newest level opens the next one (4 to 5, 14 to 15), level 15 is the ceiling, and
    // replaying level 3 with 5 open changes nothing.
    const Case cases[] = {{4, 4, 5}, {15, 15, 15}, {3, 5, 5}, {14, 14, 15}};
    for (const Case& c : cases) {
        level(c.level, c.unlocked);
        // The balance carries over from case to case, so each one is measured against its own
        // starting value.
        const int coins = StaticVariables::mi_TotalCoins();
        // Show_LC is called directly, which avoids the delay of Call_LC. No targets or head shots
        // are counted here, so the gain is the level part alone, for example 2500 x 4 = 10000.
        hud->Show_LC();
        EXPECT_EQ(StaticVariables::mi_UnlockedLevels(), c.after) << c.level << "/" << c.unlocked;
        EXPECT_EQ(StaticVariables::mi_TotalCoins(), coins + 2500 * c.level);
    }
}

TEST_F(HudTest, SkipLevelUnlocksAndOpensLevelSelection) {
    level(3, 3);
    h.step();
    // The refused case goes first, while level 3 is still the highest: a skipped video must
    // neither unlock a level nor leave the scene.
    videoResult(false);
    hud->Call_SkipLevel();
    EXPECT_EQ(StaticVariables::mi_UnlockedLevels(), 3);
    EXPECT_FALSE(h.engine().scenes().switch_pending());

    videoResult(true);
    hud->Call_SkipLevel();
    EXPECT_EQ(videos(), 2);
    EXPECT_EQ(StaticVariables::mi_UnlockedLevels(), 4);
    EXPECT_TRUE(StaticVariables::mb_ShowLevelsel);
    // The menu is only noted as the destination. The switch itself goes to LoadingScene, which is
    // what the next frame makes active.
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "0_Menu");
    h.step();
    EXPECT_EQ(Scenes::active_name(), "LoadingScene");
}

TEST_F(HudTest, ReviveCountdownRunsOutIntoTheFailPage) {
    level(2, 2);
    h.step();
    hud->Call_Revive();
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_Revive);
    EXPECT_FALSE(timer->Is_RunTimer);
    EXPECT_TRUE(hud->mg_Revive->active_self());
    // 2.7 s of a 5.3 s countdown is a fill of about 0.51, inside the tolerance around one half.
    h.run_for(2.7f);
    EXPECT_NEAR(hud->im_ReviveFill->fill_amount(), 0.5f, 0.02f);
    // A second call while the offer is open must not restart the countdown, which would drop the
    // fill back to 0.
    hud->Call_Revive();  // one offer at a time
    EXPECT_NEAR(hud->im_ReviveFill->fill_amount(), 0.5f, 0.02f);
    h.run_for(2.65f);  // the countdown ends at 5.3 s
    EXPECT_FLOAT_EQ(hud->im_ReviveFill->fill_amount(), 1.0f);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_Revive);
    // 5.75 s have now passed. The page is due at 5.3 + 0.25 + 0.25 = 5.8 s, so it is still closed
    // here and open after the next 0.15 s.
    h.run_for(0.4f);  // the fail entry 0.25 s later, the page 0.25 s after it
    EXPECT_FALSE(hud->Obj_LF->active_self());
    h.run_for(0.15f);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LF);
    EXPECT_TRUE(hud->Obj_LF->active_self());
}

TEST_F(HudTest, WatchingTheVideoResumesAndStopsTheCountdown) {
    level(2, 2);
    h.step();
    // An empty health bar with the health flag set makes this the offer of a killed player, which
    // is why resuming gives health back.
    pm->PlayerHealth = 0;
    hud->_isHealthBased = true;
    hud->Call_Revive();
    h.run_for(1.0f);
    hud->OnBtnClick("Btn_WatchVideotoResume");
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_InGame);
    EXPECT_FALSE(hud->mg_Revive->active_self());
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 50);
    EXPECT_TRUE(timer->Is_RunTimer);
    // Longer than the 5.8 s that an unanswered offer needs to reach the fail page, so a countdown
    // left running would show up here.
    h.run_for(6.0f);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_InGame);
    EXPECT_FALSE(hud->Obj_LF->active_self());

    // A later offer counts from 0 again.
    hud->Call_Revive();
    h.run_for(0.2f);
    // 0.2 s of 5.3 s is a fill of about 0.04. A countdown carried on from the first offer's 1.0 s
    // would stand near 0.23.
    EXPECT_LT(hud->im_ReviveFill->fill_amount(), 0.05f);
}

// A rewarded-video result that arrives after the level has left the revive offer resumes
// nothing: only the offer itself can be resumed.
TEST_F(HudTest, ALateReviveRewardLeavesAnEndedLevelEnded) {
    struct Case {
        const char* name;
        GameStates when_it_arrives;
    };
    const Case cases[] = {{"after the fail page", GameStates::At_LF},
                          {"after a win", GameStates::At_LC},
                          {"in play", GameStates::At_InGame},
                          {"on the offer", GameStates::At_Revive}};
    level(2, 2);
    h.step();
    hud->_isHealthBased = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pm->PlayerHealth = 0;
        // Play is restored first so that Call_Revive opens a real offer; the state is then
        // overwritten to imitate what happened while the video was showing.
        gm->CurrentGameState = GameStates::At_InGame;
        hud->Call_Revive();
        gm->CurrentGameState = c.when_it_arrives;
        hud->Call_ResumeGamePlay();  // what the video's reward calls
        bool resumes = c.when_it_arrives == GameStates::At_Revive;
        EXPECT_EQ(gm->CurrentGameState, resumes ? GameStates::At_InGame : c.when_it_arrives);
        // A refused reward must leave health at 0 as well as the state alone: neither half of the
        // resume may take effect.
        EXPECT_FLOAT_EQ(pm->PlayerHealth, resumes ? 50 : 0);
        // A refused resume does not close the page, so it is hidden by hand before the next case
        // opens its own offer.
        hud->mg_Revive->set_active(false);
    }
}

// The fire key held with a scoped rifle: it shoots in play and nowhere else.
TEST_F(HudTest, TheScopedRifleFiresOnlyInPlay) {
    GameObject* rifle = h.create("Rifle");
    auto* gun = rifle->add_component<WeaponManger>();
    gun->Is_Sniper = true;
    auto* relay = h.create("Relay")->add_component<SniperManager>();
    // The relay fires the gun on another object, so the shots are counted on the rifle's own
    // component.
    relay->SniperGun = rifle;
    relay->Is_SniperFire = true;
    h.step();
    for (GameStates st :
         {GameStates::At_Revive, GameStates::At_LF, GameStates::At_LC, GameStates::At_InGame}) {
        SCOPED_TRACE(int(st));
        gm->CurrentGameState = st;
        // The count and the ready flag are reset for every state, so a zero comes from the game
        // state and not from a gun still waiting after an earlier shot.
        gun->FiredBullets = 0;
        gun->Is_ReadyToFire = true;
        Input::inject_key(Key::F, true);
        // The key stays down for three frames, yet a single shot is expected in play.
        h.step(3);
        Input::inject_key(Key::F, false);
        // A frame with the key up lets the release register, so that the next state begins with a
        // fresh press.
        h.step();
        EXPECT_EQ(gun->FiredBullets, st == GameStates::At_InGame ? 1 : 0);
    }
}

TEST_F(HudTest, GetUpButtonTwice) {
    GameObject* p = h.create("Soldier");
    auto* pc = p->add_component<TPS_Controls>();
    GameObject* btn = h.create("Getup");
    // The button turns its child icon, not itself: 0 degrees while crouching, 180 once standing
    // again.
    GameObject* icon = h.create("Icon", &btn->transform());
    hud->mg_BtnGetup = btn;
    h.step();
    hud->Btn_Getup();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Crouch);
    EXPECT_FALSE(pc->Is_AbleToCrouch);
    EXPECT_NEAR(icon->transform().local_euler_angles().z, 0, 1e-3f);
    hud->Btn_Getup();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Idle);
    EXPECT_TRUE(pc->Is_AbleToCrouch);
    EXPECT_NEAR(icon->transform().local_euler_angles().z, 180, 1e-3f);
}

TEST_F(HudTest, PauseHelpAndButtons) {
    level(1, 1);
    // Undoes the flag set by SetUp before the first frame, since level 1 with help not yet done is
    // what opens the panel and stops time.
    StaticVariables::set_iHelpDone(0);
    h.step();
    EXPECT_EQ(Time::time_scale(), 0);  // the first level's help panel
    EXPECT_TRUE(hud->mg_Help->active_self());
    hud->OnBtnClick("Btn_CloseHelp");
    EXPECT_EQ(Time::time_scale(), 1);
    EXPECT_EQ(StaticVariables::_iHelpDone(), 1);

    StaticVariables::set_fSensVal(4.5f);
    hud->Call_Pause(true);
    EXPECT_EQ(Time::time_scale(), 0);
    EXPECT_FLOAT_EQ(hud->mslider_Sensitivity->value(), 4.5f);
    hud->mslider_Sensitivity->set_value(2.0f);
    // Called by hand to carry the slider's value into the stored setting.
    hud->SliderCheck();
    EXPECT_FLOAT_EQ(StaticVariables::_fSensVal(), 2.0f);
    hud->Call_Pause(false);
    EXPECT_EQ(Time::time_scale(), 1);

    // An empty or unknown button name must be ignored and start no scene switch.
    hud->OnBtnClick("");
    hud->OnBtnClick("Btn_Nothing");
    EXPECT_FALSE(h.engine().scenes().switch_pending());
    // Set to true beforehand, so that the false expected after Btn_Home shows the button cleared
    // it.
    StaticVariables::mb_ShowLevelsel = true;
    h.create("Analytics")->add_component<FirebaseAnalytics_Orvo>();
    // The frame lets the new component start before its _instance is used.
    h.step();
    ASSERT_TRUE(FirebaseAnalytics_Orvo::_instance);
    hud->Call_Pause(true);
    EXPECT_EQ(FirebaseAnalytics_Orvo::_iStartFrom, 1);
    hud->OnBtnClick("Btn_Home");
    EXPECT_EQ(FirebaseAnalytics_Orvo::_iStartFrom, 0);  // the next level is no restart from pause
    EXPECT_EQ(Time::time_scale(), 1);
    EXPECT_FALSE(StaticVariables::mb_ShowLevelsel);
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "0_Menu");
    EXPECT_TRUE(h.engine().scenes().switch_pending());
}

TEST_F(HudTest, RetryReloadsTheActiveScene) {
    h.step();
    // Retry must name whichever scene is active, so the expected name is read at run time and not
    // written out.
    const std::string here = Scenes::active_name();
    hud->OnBtnClick("Btn_LFRetry");
    EXPECT_EQ(StaticVariables::_sSceneToLoad, here);
    // Pressed with the retry still queued: the later button's destination replaces the earlier
    // one.
    hud->OnBtnClick("Btn_Next");
    EXPECT_TRUE(StaticVariables::mb_ShowLevelsel);
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "0_Menu");
}

}  // namespace
