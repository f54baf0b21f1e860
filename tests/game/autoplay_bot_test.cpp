// The autoplay bot on the real first level: it gets past the help panel and fights the first
// wave with nothing but the on-screen controls.
#include <gtest/gtest.h>

#include "engine/core/scenes.h"
#include "game/hud/HelpManager.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/scenes/Run.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"
#include "tools/autoplay/bot.h"

namespace {

using namespace game;

struct BotOnLevel1 : ::testing::Test {
    static eng::EngineConfig touch() {
        eng::EngineConfig c;
        c.settings.emplace(game::run_settings::Touch, "1");
        return c;
    }
    eng::test::Harness h{touch()};
    autoplay::Bot bot;
    void SetUp() override {
        StaticVariables::set_mi_CurrentLevel(1);  // help never closed: a fresh store
        begin_run(h.engine());
        ASSERT_TRUE(eng::Scenes::load("1_Mud_Envi"));
        h.step();
    }
    void play(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            bot.tick();
            h.step();
        }
    }
};

TEST_F(BotOnLevel1, ClosesTheHelpPanelAndClearsTheFirstWave) {
    h.step();
    auto hud = PlayAreaManager::myScript.ref();
    ASSERT_TRUE(hud && hud->mg_Help && hud->mg_Help->active_self());
    play(1);
    EXPECT_FALSE(hud->mg_Help->active_self());
    EXPECT_EQ(StaticVariables::_iHelpDone(), 1);
    EXPECT_GT(bot.taps(), 0);

    auto waves = Level_Info::myScript.ref();
    ASSERT_TRUE(waves);
    for (int i = 0; i < 20 * 60 && waves->CurrentWave == 0; ++i) play(1.0f / 60);
    EXPECT_EQ(waves->CurrentWave, 1);
    auto gm = GameManager::myScript.ref();
    EXPECT_EQ(gm->TotalKills, 3);
    EXPECT_GE(gm->ShootedBulletCount, 3);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_InGame);
    EXPECT_FALSE(bot.done());
}

}  // namespace

namespace {

// With a sniper rifle stored the bot scopes in to shoot and scopes out to walk on.
struct BotWithSniper : BotOnLevel1 {
    void SetUp() override {
        StaticVariables::set_mi_CurrentLevel(1);
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_SelectedGun(12);
        begin_run(h.engine());
        ASSERT_TRUE(eng::Scenes::load("1_Mud_Envi"));
        h.step();
        // The tutorial is the first test's; this one is about the scope, from the start point.
        h.step();
        if (auto help = HelpManager::myScript.ref()) {
            help->HideHelp_SwipeRotate();
            help->HideHelp_MoveJoy();
            help->HideHelp_Crouch();
            help->HideHelp_Fire();
        }
    }
};

TEST_F(BotWithSniper, ScopesInFiresAndClearsTheFirstWave) {
    h.step();
    auto waves = Level_Info::myScript.ref();
    ASSERT_TRUE(waves);
    for (int i = 0; i < 60 * 60 && waves->CurrentWave == 0; ++i) play(1.0f / 60);
    auto gm = GameManager::myScript.ref();
    EXPECT_GE(gm->ShootedBulletCount, 3);
    EXPECT_EQ(waves->CurrentWave, 1);
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_InGame);
}

}  // namespace

namespace {

// Badly hurt, with no medkit in stock and soldiers in sight but not close: the bot fetches the
// medkit lying ahead and uses it, rather than turning between the medkit and the fight.
struct BotHurtOnLevel5 : ::testing::Test {
    eng::test::Harness h{BotOnLevel1::touch()};
    autoplay::Bot bot;
    void SetUp() override {
        StaticVariables::set_mi_CurrentLevel(5);
        StaticVariables::set_iHelpDone(1);
        begin_run(h.engine());
        ASSERT_TRUE(eng::Scenes::load("1_Mud_Envi"));
        h.step();
    }
    void play(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            bot.tick();
            h.step();
        }
    }
};

TEST_F(BotHurtOnLevel5, FetchesANearMedkitBeforeFightingOn) {
    h.step();
    auto pm = PlayerManager::myScript.ref();
    auto waves = Level_Info::myScript.ref();
    ASSERT_TRUE(pm && waves);
    play(2);  // calibrated and in the fight
    pm->PlayerHealth = 40;
    float healed_at = -1;
    for (int i = 0; i < 20 * 60 && healed_at < 0; ++i) {
        play(1.0f / 60);
        if (pm->PlayerHealth >= 100) healed_at = float(i) / 60;
    }
    EXPECT_GE(healed_at, 0) << "still at " << pm->PlayerHealth;
    EXPECT_EQ(waves->CurrentWave, 0);  // healed before the wave was cleared
}

}  // namespace
