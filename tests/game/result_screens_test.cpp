// The game manager's result screens on a real level scene: the level-complete screen's timing
// and the figures it counts to, the level-fail screen, and the two video offers.
#include <gtest/gtest.h>

#include "engine/core/scenes.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/rewarded_video.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/hud/Tween_LC.h"
#include "game/hud/Tween_LF.h"
#include "game/hud/Tween_VideoPopUp.h"
#include "game/level/GameManager.h"
#include "game/level/LevelDetailsManager.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

namespace result_screens_tests {

using namespace game;

struct ResultScreens : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override {
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(2);  // level 2: no tutorial
        begin_run(h.engine());
        ASSERT_TRUE(eng::Scenes::load("2_Military_Envi"));
        h.step(2);
        gm = GameManager::myScript;
        ASSERT_TRUE(gm);
    }
    // Wins the level and steps to the level-complete screen's first frame.
    Tween_LC* win() {
        gm->LevelWin_Call(0);
        for (int i = 0; i < 10 && !gm->LevelComplete_Obj->active_self(); ++i) h.step();
        EXPECT_TRUE(gm->LevelComplete_Obj->active_self());
        return gm->LevelComplete_Obj->get_component<Tween_LC>();
    }
    static float x_of(const eng::Ref<eng::GameObject>& o) {
        return o->get_component<eng::RectTransform>()->anchored_position().x;
    }
    static float y_of(const eng::Ref<eng::GameObject>& o) {
        return o->get_component<eng::RectTransform>()->anchored_position().y;
    }
    eng::Ref<GameManager> gm;
};

// Each counter starts at its delay, runs 0.25 s and ends on the level's figure; the reward ends
// on the medals and cash the bookkeeping paid (level 2's own pair, not another level's).
TEST_F(ResultScreens, LevelCompleteCountsEachFigureInTurnAndEndsOnWhatWasPaid) {
    gm->TotalKills = 4;
    gm->HeadShotCount = 2;
    gm->ShootedBulletCount = 10;
    h.step();  // accuracy 40
    const int medals0 = eng::Prefs::get_int("TotalBadgeB", 0);
    const int cash0 = eng::Prefs::get_int("TotalCashA", 0);
    Tween_LC* lc = win();
    ASSERT_TRUE(lc);
    const eng::Vec2 pair = LevelDetailsManager::myScript->LevelReward[1];
    const int medals = int(pair.x), cash = int(pair.y) + 200;
    ASSERT_GT(medals + cash, 200);
    EXPECT_EQ(eng::Prefs::get_int("TotalBadgeB", 0) - medals0, medals);
    EXPECT_EQ(eng::Prefs::get_int("TotalCashA", 0) - cash0, cash);
    EXPECT_EQ(lc->MedalAward(), medals);
    EXPECT_EQ(lc->CashAward(), cash);

    EXPECT_EQ(lc->Text_HS->text, "0");
    EXPECT_EQ(lc->Text_Accu->text, "0%");
    EXPECT_TRUE(lc->StarsGrey[0]->active_self());
    h.run_for(3.9f);
    for (auto& s : lc->StarsGold) EXPECT_TRUE(s->active_self());  // the bookkeeping's three
    EXPECT_LT(x_of(lc->Panel_HS), -1000);                         // the panels wait off screen
    h.run_for(0.2f);  // 4.1: the burst is out, the stars off, the first panel sliding
    for (auto& s : lc->StarsGold) EXPECT_FALSE(s->active_self());
    EXPECT_FALSE(lc->StarsGrey[0]->active_self());
    EXPECT_TRUE(lc->Lines[0]->active_self());

    struct Step {
        float at;  // seconds after the screen's first frame
        const char *hs, *accu, *tk, *tr1;
    };
    const std::string m = std::to_string(medals);
    const Step steps[] = {
        {4.45f, "0", "0%", "0", "0"},         // before the head-shot count
        {4.80f, "2", "0%", "0", "0"},         // head shots done
        {5.55f, "2", "40%", "0", "0"},        // accuracy done
        {6.30f, "2", "40%", "4", "0"},        // kills done
        {7.10f, "2", "40%", "4", m.c_str()},  // reward done
    };
    float now = 4.1f;
    for (const Step& st : steps) {
        h.run_for(st.at - now);
        now = st.at;
        SCOPED_TRACE(st.at);
        EXPECT_EQ(lc->Text_HS->text, st.hs);
        EXPECT_EQ(lc->Text_Accu->text, st.accu);
        EXPECT_EQ(lc->Text_TK->text, st.tk);
        EXPECT_EQ(lc->Text_TR1->text, st.tr1);
    }
    EXPECT_EQ(lc->Text_TR2->text, std::to_string(cash));
    h.run_for(1.0f);  // every panel in its row, full size; the bottom bar in
    const eng::Ref<eng::GameObject>* panels[] = {&lc->Panel_HS, &lc->Panel_Accu, &lc->Panel_TK,
                                                 &lc->Panel_TR};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(x_of(*panels[i]), 0, 1) << i;
        EXPECT_NEAR(y_of(*panels[i]), lc->RowHeights[i], 1) << i;
        EXPECT_NEAR((*panels[i])->transform().local_scale().x, 1, 1e-3f) << i;
    }
    EXPECT_NEAR(x_of(lc->DownBar), 0, 1);
}

TEST_F(ResultScreens, LevelCompleteWithNoKillsCountsToZero) {
    Tween_LC* lc = win();
    h.run_for(7.5f);
    EXPECT_EQ(lc->Text_HS->text, "0");
    EXPECT_EQ(lc->Text_Accu->text, "0%");
    EXPECT_EQ(lc->Text_TK->text, "0");
    EXPECT_EQ(lc->Text_TR2->text, std::to_string(lc->CashAward()));
}

TEST_F(ResultScreens, LevelFailScreenOpensASecondAfterItStarts) {
    TimerScript::myScript->Call_LFFromTimer();
    h.step();
    auto* lf = gm->LevelFail_Obj->get_component<Tween_LF>();
    ASSERT_TRUE(lf && gm->LevelFail_Obj->active_self());
    EXPECT_EQ(gm->LevelFail_Obj->find_child("Text_LF")->get_component<eng::Text>()->text,
              "Time Up!");
    auto mask = [&] { return lf->Mask_LF->get_component<eng::RectTransform>()->size_delta.y; };
    h.run_for(1.2f);
    EXPECT_EQ(lf->Ttl->transform().local_scale().x, 0.0f);
    EXPECT_EQ(mask(), 0.0f);
    h.run_for(1.2f);
    EXPECT_NEAR(lf->Ttl->transform().local_scale().x, 1, 1e-3f);
    EXPECT_NEAR(mask(), 400, 1e-2f);
}

struct VideoOffers : ResultScreens {
    Tween_VideoPopUp* offers() { return Tween_VideoPopUp::myScript.get(); }
    eng::sdk::RewardedVideo& video() { return eng::sdk::rewarded_video(); }
    void click(const char* name) { offers()->OnBtnClick(name); }
};

TEST_F(VideoOffers, TimeOfferStopsTheClockAndAWatchedVideoAddsThirtySeconds) {
    auto* timer = TimerScript::myScript.get();
    auto* vp = offers();
    ASSERT_TRUE(vp && vp->Panel_TimePopUp);
    vp->Show_TimePopUp();
    h.run_for(1.0f);
    EXPECT_TRUE(vp->Is_OnlyOnce);
    EXPECT_FALSE(timer->Is_RunTimer);
    EXPECT_NEAR(vp->Panel_TimePopUp->transform().local_scale().x, 1, 1e-3f);
    const float left = timer->TimerTimeInSec;

    video().settings().outcome = eng::sdk::RewardedVideo::Outcome::Skipped;
    click("Btn_TimeVideo");
    EXPECT_TRUE(vp->Is_OnlyOnce);  // a skipped video leaves the offer up
    EXPECT_FLOAT_EQ(timer->TimerTimeInSec, left);

    video().settings().outcome = eng::sdk::RewardedVideo::Outcome::Rewarded;
    click("Btn_TimeVideo");
    click("Btn_TimeVideo");  // a second tap finds the offer gone
    EXPECT_FLOAT_EQ(timer->TimerTimeInSec, left + 30);
    EXPECT_TRUE(timer->Is_RunTimer);
    EXPECT_FALSE(vp->Is_OnlyOnce);
    EXPECT_FALSE(vp->Panel_TimePopUp->active_self());
}

TEST_F(VideoOffers, LifeOfferShowsOnceUntilHiddenAndPaysFiftyHealth) {
    auto* pm = PlayerManager::myScript.get();
    auto* vp = offers();
    pm->PlayerHealth = 0;
    vp->Show_LifePopUp();
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_Revive);
    EXPECT_TRUE(vp->Panel_LifePopUp->active_self());
    vp->Panel_LifePopUp->set_active(false);  // a second shot at 0 health shows nothing new
    vp->Show_LifePopUp();
    EXPECT_FALSE(vp->Panel_LifePopUp->active_self());
    vp->Hide_PopUps();
    vp->Show_LifePopUp();
    EXPECT_TRUE(vp->Panel_LifePopUp->active_self());

    // The answer comes after the offer was declined: it pays nothing.
    video().settings().outcome = eng::sdk::RewardedVideo::Outcome::Rewarded;
    video().settings().hold = true;
    click("Btn_LifeVideo");
    vp->Hide_PopUps();
    EXPECT_EQ(video().answer_held(true), 1);
    EXPECT_EQ(pm->PlayerHealth, 0.0f);

    vp->Show_LifePopUp();
    click("Btn_LifeVideo");
    click("Btn_LifeVideo");  // one request per showing
    EXPECT_EQ(video().answer_held(true), 1);
    EXPECT_EQ(pm->PlayerHealth, 50.0f);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_InGame);
    EXPECT_TRUE(TimerScript::myScript->Is_RunTimer);
}

TEST_F(VideoOffers, DecliningTheLifeFailsTheLevelAndDecliningTimeRunsTheClock) {
    auto* timer = TimerScript::myScript.get();
    offers()->Show_TimePopUp();
    click("Btn_TimeClose");
    EXPECT_TRUE(timer->Is_RunTimer);
    EXPECT_FALSE(offers()->Is_OnlyOnce);

    PlayerManager::myScript->PlayerHealth = 0;
    offers()->Show_LifePopUp();
    click("Btn_LifeClose");
    h.step();
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LF);
    EXPECT_EQ(PlayerManager::myScript->Text_LF->text, "You Dead!");
}

}  // namespace result_screens_tests
