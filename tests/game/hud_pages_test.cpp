// The HUD of a real level scene as a player meets it: the back key's quit question, one
// look-speed scale on both sliders, what the HUD tells (targets, rounds, key badges, touch
// captions, why a level failed), and a result page whose lines add up to its total.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/draw_hook.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/ads/ExitPopUp.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/scenes/Run.h"
#include "game/scenes/ServicePages.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

using eng::Key;
using game::ExitPopUp;
using game::PlayAreaManager;
using game::StaticVariables;

namespace {

struct HudPages : ::testing::Test {
    std::unique_ptr<eng::test::Harness> h;

    void start(bool touch = false) {
        eng::EngineConfig cfg;
        if (touch) cfg.settings[game::run_settings::Touch] = "1";
        h.reset();  // one engine at a time
        h = std::make_unique<eng::test::Harness>(cfg);
        game::begin_run(h->engine());
        eng::ConstructionBatch batch;
        game::build_service_pages(h->scene());
    }
    void SetUp() override { start(); }

    void play(const char* scene, int level, bool help_done = true) {
        StaticVariables::set_iHelpDone(help_done ? 1 : 0);
        StaticVariables::set_mi_CurrentLevel(level);
        StaticVariables::set_mi_UnlockedLevels(level);
        ASSERT_TRUE(eng::Scenes::load(scene));
        h->step();
        h->run_for(1.5f);
        ASSERT_TRUE(PlayAreaManager::myScript);
        eng::run_draw_hooks();
    }
    void key(Key k) {
        eng::Input::inject_key(k, true);
        h->step();
        eng::Input::inject_key(k, false);
        h->step();
    }
    void pad(eng::PadButton b) {
        eng::Actions::press_pad(b, true);
        h->step();
        eng::Actions::press_pad(b, false);
        h->step();
    }
    static PlayAreaManager& hud() { return *PlayAreaManager::myScript; }
    static bool asking() { return ExitPopUp::instance && ExitPopUp::instance->isNativeExitOpened; }
    static bool paused() { return hud().mg_Pause->active_self(); }
    static eng::Text* text(const std::string& name) {
        auto* o = eng::find_object(name);
        return o ? o->get_component<eng::Text>() : nullptr;
    }
    static bool drawn(const eng::Text* t) {
        return t && t->game_object().active_in_hierarchy() && t->color.a > 0.05f;
    }
};

}  // namespace

// The back key (Backspace, the gamepad's Back) asks whether to quit: the first press pauses
// and asks, the second resumes; over the pause page it leaves the game paused. Escape pauses.
TEST_F(HudPages, TheBackKeyAsksWhetherToQuitAndEscapePauses) {
    play("1_Mud_Envi", 2);
    const std::function<void()> backs[] = {[this] { key(Key::Backspace); },
                                           [this] { pad(eng::PadButton::Back); }};
    for (const auto& back : backs) {
        back();
        EXPECT_TRUE(asking());
        EXPECT_EQ(eng::Time::time_scale(), 0.0f);
        EXPECT_FALSE(paused());
        key(Key::Escape);  // the question is answered first
        EXPECT_FALSE(paused());
        back();
        EXPECT_FALSE(asking());
        EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    }
    key(Key::Escape);
    EXPECT_TRUE(paused());
    EXPECT_FALSE(asking());
    key(Key::Backspace);
    EXPECT_TRUE(asking());
    EXPECT_TRUE(paused());
    key(Key::Backspace);
    EXPECT_FALSE(asking());
    EXPECT_TRUE(paused());
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    key(Key::Escape);
    EXPECT_FALSE(paused());
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
}

// The first level's help card is answered with one Return (the gamepad's A), and the level
// then runs.
TEST_F(HudPages, ReturnAnswersTheHelpCard) {
    for (bool gamepad : {false, true}) {
        play("1_Mud_Envi", 1, false);
        ASSERT_TRUE(hud().mg_Help->active_self());
        EXPECT_EQ(eng::Time::time_scale(), 0.0f);
        if (gamepad)
            pad(eng::PadButton::A);
        else
            key(Key::Return);
        EXPECT_FALSE(hud().mg_Help->active_self());
        EXPECT_EQ(eng::Time::time_scale(), 1.0f);
        EXPECT_EQ(StaticVariables::_iHelpDone(), 1);
    }
}

// The settings page and the pause page show one setting on one scale: a stored value sits at
// the same place on both, and one the settings page could store above the pause slider's old
// end still reads as itself.
TEST_F(HudPages, BothLookSpeedSlidersShowOneScale) {
    for (float stored : {4.8f, 8.0f, 0.6f}) {
        SCOPED_TRACE(stored);
        StaticVariables::set_fSensVal(stored);
        ASSERT_TRUE(eng::Scenes::load("0_Menu"));
        h->step();
        h->run_for(0.8f);
        auto* open = eng::find_object("Btn_Settings");
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(eng::ui::click(*open->get_component<eng::Button>()));
        h->run_for(0.6f);
        auto* menu = eng::find_object("Slider_Sens");
        ASSERT_NE(menu, nullptr);
        const auto* settings = menu->get_component<eng::Slider>();
        const float min = settings->min_value(), max = settings->max_value();
        EXPECT_FLOAT_EQ(settings->value(), stored);

        play("1_Mud_Envi", 2);
        hud().Call_Pause(true);
        const auto& pause = *hud().mslider_Sensitivity;
        EXPECT_FLOAT_EQ(pause.min_value(), min);
        EXPECT_FLOAT_EQ(pause.max_value(), max);
        EXPECT_FLOAT_EQ(pause.value(), stored);
        EXPECT_FLOAT_EQ(StaticVariables::_fSensVal(), stored);  // opening the page keeps it
        hud().Call_Pause(false);
    }
}

// The counter says what it counts, the rounds in the magazine show, the medkit button carries
// its key, and the "+30 s" offer lies under the pause page's dimming.
TEST_F(HudPages, TheHudNamesItsCountersKeysAndRounds) {
    play("1_Mud_Envi", 1);
    EXPECT_TRUE(drawn(text("Text_TargetsCaption")));
    EXPECT_EQ(text("Text_TargetsCaption")->text, "Targets");
    auto* ammo = hud().Text_Ammo.get();
    ASSERT_TRUE(drawn(ammo));
    EXPECT_EQ(ammo->text.rfind("Ammo ", 0), 0u) << ammo->text;
    EXPECT_NE(ammo->text.find(" / "), std::string::npos) << ammo->text;
    auto* medkit = eng::find_object("Btn_MedKit");
    ASSERT_NE(medkit, nullptr);
    auto* badge = medkit->find_child("KeyHint/Key");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(drawn(badge->get_component<eng::Text>()));
    EXPECT_EQ(badge->get_component<eng::Text>()->text, "H");

    auto* canvas = &hud().Canvas_PlayArea->transform();
    auto* offers = eng::find_object("VideoPopUps");
    ASSERT_NE(offers, nullptr);
    EXPECT_LT(offers->transform().sibling_index(), hud().mg_Pause->transform().sibling_index());
    EXPECT_EQ(offers->transform().parent(), canvas);
}

// With touch controls the get-up button and both fire pads say what they do; with mouse and
// keys the pads and their captions are not drawn.
TEST_F(HudPages, TouchButtonsAreLabelled) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        start(touch);
        play("1_Mud_Envi", 2);
        auto* getup = text("Text_Getup");
        ASSERT_NE(getup, nullptr);
        EXPECT_TRUE(drawn(getup));
        EXPECT_EQ(getup->text, "Crouch");
        hud().Btn_Getup();
        EXPECT_EQ(getup->text, "Stand");
        hud().Btn_Getup();
        EXPECT_EQ(getup->text, "Crouch");
        for (auto* pad : {hud().JoyStick_Fire.get(), hud().JoyStick_Fire2.get()}) {
            auto* caption = pad->find_child("Caption");
            ASSERT_NE(caption, nullptr);
            auto* t = caption->get_component<eng::Text>();
            EXPECT_EQ(t->text, "Fire");
            EXPECT_EQ(drawn(t), touch);
        }
    }
}

// The fail page says why: the clock ran out, or the player was killed.
TEST_F(HudPages, TheFailPageSaysWhy) {
    const struct {
        bool killed;
        const char* reason;
    } cases[] = {{false, "Time Up!"}, {true, "You Dead!"}};
    for (const auto& c : cases) {
        play("1_Mud_Envi", 2);
        hud()._isHealthBased = c.killed;
        hud().Call_Revive();
        h->run_for(6.5f);  // the offer runs out
        ASSERT_TRUE(hud().Obj_LF->active_self());
        EXPECT_EQ(hud().Text_LFReason->text, c.reason);
    }
}

// Level 4 with 6 targets and 2 head shots: the lines read 10000, +300 and +200, and the total
// under them is their sum, which is what the balance gains.
TEST_F(HudPages, TheResultPageAddsUp) {
    play("1_Mud_Envi", 2);
    StaticVariables::set_mi_CurrentLevel(4);
    const int coins = StaticVariables::mi_TotalCoins();
    hud()._iTargetDoneCount = 6;
    hud()._iHeadShotCount = 2;
    hud().Show_LC();
    h->run_for(1.5f);
    auto number = [](const eng::Ref<eng::Text>& t) { return std::stoi(t->text.substr(1)); };
    EXPECT_EQ(hud().Text_TotalKills->text, " 6");
    EXPECT_EQ(hud().Text_HeadShots->text, " 2");
    EXPECT_EQ(hud().Text_TargetsCoins->text, "+300  (6 x 50)");
    EXPECT_EQ(hud().Text_HeadShotsCoins->text, "+200  (2 x 100)");
    const int level = number(hud().Text_lvlReward), total = number(hud().Text_TotalRewards);
    EXPECT_EQ(level, 10000);
    EXPECT_EQ(level + number(hud().Text_TargetsCoins) + number(hud().Text_HeadShotsCoins), total);
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), coins + total);
}
