// The menu scene driven as a player drives it: ui clicks, keys and gamepad focus.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/rewarded_video.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/menus/MenuHandler.h"
#include "game/menus/UpgradeManager.h"
#include "game/menus/WatchToUnlockPopUp.h"
#include "game/scenes/Run.h"
#include "game/services/ToastHandler.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

using eng::Key;
using game::StaticVariables;

namespace {

// Plays the menu scene of a full run through clicks, keys and focus, then reads the result back
// from visible objects, stored values and the active scene. Tests usually write coins, levels or
// guns first, open the menu and walk from the main page to level selection and on to the upgrade
// page. Each helper runs frames after its input, because page switches and tweens take time.
// Progress lives in StaticVariables and Prefs, which the pages and the tests share, so a value
// written too late may miss the moment a page reads it.
struct MenuPages : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override { game::begin_run(h.engine()); }

    // A fatal assertion here leaves this helper alone, not the calling test. Calling it again
    // loads the scene anew, which the tests with several cases rely on.
    void open_menu() {
        eng::Scenes::load("0_Menu");
        h.step();
        ASSERT_EQ(eng::Scenes::active_name(), "0_Menu");
        h.run_for(0.6f);  // the first page switch and its tween
    }
    static eng::GameObject* obj(const std::string& name) { return eng::find_object(name); }
    static bool shown(const std::string& name) {
        // Inactive objects are not found by name, so a null result also counts as hidden. A
        // misspelt name therefore reads as hidden too; check that a name can be shown before
        // relying on its absence.
        auto* o = obj(name);
        return o && o->active_in_hierarchy();
    }
    // A mouse click on the named button, then time for what it starts.
    void click(const std::string& name, float settle = 0.5f) {
        auto* o = obj(name);
        ASSERT_NE(o, nullptr) << name;
        auto* b = o->get_component<eng::Button>();
        ASSERT_NE(b, nullptr) << name;
        // The click goes through the ui like a pointer press, so it fails when something lies over
        // the button, which a direct call to the handler would miss.
        EXPECT_TRUE(eng::ui::click(*b)) << name << " is covered";
        h.step();
        h.run_for(settle);
    }
    // Down and up take a frame each, so repeated calls count as separate presses. The settle time
    // follows for tweens and page changes.
    void key(Key k, float settle = 0.1f) {
        eng::Input::inject_key(k, true);
        h.step();
        eng::Input::inject_key(k, false);
        h.step();
        h.run_for(settle);
    }
    static std::string focused() {
        auto* f = eng::ui::focused();
        return f ? f->game_object().name : std::string("(none)");
    }
    // Dereferences the lookup, so the level buttons must be on screen. Levels count from 1.
    static eng::Color face(int level) {
        return obj("Btn_Level" + std::to_string(level))->get_component<eng::Image>()->color;
    }
    // Goes through the real buttons, so the level must be unlocked already; a locked one refuses
    // and the last assertion fails. The click also makes it the current level.
    void open_upgrade(int level) {
        open_menu();
        click("Btn_Play");
        click("Btn_Level" + std::to_string(level));
        ASSERT_TRUE(shown("Upgrade"));
    }
    // Valid once the menu scene has built the upgrade page.
    static game::UpgradeManager& upgrade() { return *game::UpgradeManager::_instance; }
};

}  // namespace

// ---- level selection ----

TEST_F(MenuPages, AFreshStoreOpensLevelOneOnly) {
    open_menu();
    EXPECT_TRUE(shown("MainMenu"));
    click("Btn_Play");
    ASSERT_TRUE(shown("LevelSelection"));
    EXPECT_FALSE(shown("MainMenu"));
    auto* ls = game::LevelSelectionHandler::_instance.get();
    ASSERT_NE(ls, nullptr);
    // Checked before the list is indexed below.
    ASSERT_EQ(ls->mlist_Levels.size(), 15u);
    EXPECT_EQ(face(1), ls->spr_Unlock.color);
    // The list counts from 0, so entry 6 is level 7. The label has a leading space.
    EXPECT_EQ(ls->mlist_LevelNum[6]->text, " 7");
    for (int level = 2; level <= 15; ++level) EXPECT_EQ(face(level), ls->spr_Lock.color) << level;
    EXPECT_FLOAT_EQ(ls->_horzBar->value(), 0.0f);  // below 3 open levels the row stays put
}

TEST_F(MenuPages, StoredUnlocksOpenTheirLevelsAndALockedOneRefuses) {
    StaticVariables::set_mi_UnlockedLevels(5);
    StaticVariables::set_mi_CurrentLevel(3);
    open_menu();
    click("Btn_Play");
    auto* ls = game::LevelSelectionHandler::_instance.get();
    ASSERT_NE(ls, nullptr);
    for (int level = 1; level <= 15; ++level)
        EXPECT_EQ(face(level), level <= 5 ? ls->spr_Unlock.color : ls->spr_Lock.color) << level;
    // The row is placed at open / 15 - 0.08; with 5 open levels that is about 0.253.
    EXPECT_NEAR(ls->_horzBar->value(), 5.0f / 15.0f - 0.08f, 1e-4f);
    click("Btn_Level6");
    EXPECT_TRUE(shown("LevelSelection"));
    EXPECT_FALSE(shown("Upgrade"));
    // The refused click on level 6 must leave the stored choice of 3 alone.
    EXPECT_EQ(StaticVariables::mi_CurrentLevel(), 3);
    click("Btn_Level4");  // replaying a lower level is allowed
    EXPECT_EQ(StaticVariables::mi_CurrentLevel(), 4);
    EXPECT_TRUE(shown("Upgrade"));
    EXPECT_FALSE(shown("LevelSelection"));
}

TEST_F(MenuPages, TheRowScrollsByWheelAndShowsStarRecords) {
    StaticVariables::set_mi_UnlockedLevels(3);
    // One character per star: "101" means the first and third are earned and the second is not.
    eng::Prefs::set_string("StarCount1", "101");
    // A win in any scene but the city one keeps level L's record under L + 25: level 3 shows
    // what either record holds.
    eng::Prefs::set_string("StarCount28", "110");
    // The records "110" and "001" are joined star by star, so level 3 shows three stars though
    // neither record holds them all.
    eng::Prefs::set_string("StarCount3", "001");
    open_menu();
    click("Btn_Play");
    // An earned star is fully opaque and an unearned one is fainter, so alpha tells them apart.
    auto star = [](int level, int i) {
        return obj("Btn_Level" + std::to_string(level))
            ->find_child("Stars/Star" + std::to_string(i))
            ->get_component<eng::Image>()
            ->color.a;
    };
    EXPECT_EQ(star(1, 1), 1.0f);
    EXPECT_LT(star(1, 2), 1.0f);
    EXPECT_EQ(star(1, 3), 1.0f);
    EXPECT_LT(star(2, 1), 1.0f);  // no record: three unearned stars
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(star(3, i), 1.0f) << i;
    auto* ls = game::LevelSelectionHandler::_instance.get();
    // The wheel acts on what lies under the pointer, so the pointer is moved over the row first.
    eng::Input::inject_pointer_move(
        0, eng::ui::screen_center(*obj("LevelScroll")->get_component<eng::RectTransform>()));
    h.step();
    eng::Input::inject_scroll({0, -3});  // wheel down: towards the end of the row
    h.step(2);
    EXPECT_GT(ls->_horzBar->value(), 0.05f);
}

TEST_F(MenuPages, OpeningTheRowKeepsItsScrollPlaceAndTheFirstKeyShowsTheFocus) {
    struct Case {
        int open;
        float left_at;   // where the row was left before the page opens again
        float expected;  // where it must stand once the page has opened
    };
    // With 1 or 2 open levels the row stays where it was left. From 3 on it is placed anew: 3 / 15
    // - 0.08 = 0.12 and 15 / 15 - 0.08 = 0.92. The starting places differ from these, so a row
    // that did not move would fail.
    const Case cases[] = {{1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, {3, 0.5f, 0.12f}, {15, 0.0f, 0.92f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        StaticVariables::set_mi_UnlockedLevels(c.open);
        // Reloads the scene for each case, after the number of open levels has been stored.
        open_menu();
        click("Btn_Play");
        auto* ls = game::LevelSelectionHandler::_instance.get();
        ASSERT_NE(ls, nullptr);
        // Moved while the page is open, then the page is closed and opened again to see what the
        // opening does with it.
        ls->_horzBar->set_value(c.left_at);
        click("Btn_LSBack");
        click("Btn_Play", 0.8f);
        EXPECT_NEAR(ls->_horzBar->value(), c.expected, 1e-4f);
        const std::string top = "Btn_Level" + std::to_string(c.open);
        EXPECT_EQ(focused(), top);
        // A keyboard player's first key brings the focused level into view.
        key(Key::Down);
        auto view = obj("LevelScroll")->get_component<eng::RectTransform>()->world_rect();
        auto b = obj(top)->get_component<eng::RectTransform>()->world_rect();
        // One unit of slack on both sides allows for rounding in the layout.
        EXPECT_GE(b.x, view.x - 1);
        EXPECT_LE(b.x + b.width, view.x + view.width + 1);
        click("Btn_LSBack");
    }
}

TEST_F(MenuPages, AKeyboardPlayerReachesTheLastLevelWhereTheRowWasPlaced) {
    StaticVariables::set_mi_UnlockedLevels(15);
    open_menu();
    // The first key reveals the ring without moving it, so Return afterwards presses Play.
    key(Key::Down);  // the ring shows on Play
    key(Key::Return, 0.8f);
    ASSERT_TRUE(shown("LevelSelection"));
    auto* ls = game::LevelSelectionHandler::_instance.get();
    EXPECT_NEAR(ls->_horzBar->value(), 15.0f / 15.0f - 0.08f, 1e-4f);
    EXPECT_EQ(focused(), "Btn_Level15");
    // The ring must stay visible across the page change, since no pointer was used.
    EXPECT_TRUE(eng::ui::focus_visible());
    key(Key::Return, 0.5f);  // the button the row left half out of view still takes the press
    EXPECT_TRUE(shown("Upgrade"));
    EXPECT_EQ(StaticVariables::mi_CurrentLevel(), 15);
}

// ---- keys and gamepad focus ----

TEST_F(MenuPages, KeysAndGamepadWalkThePagesWithAVisibleFocus) {
    StaticVariables::set_mi_UnlockedLevels(5);
    open_menu();
    EXPECT_EQ(focused(), "Btn_Play");
    EXPECT_FALSE(eng::ui::focus_visible());  // hidden until a key is used
    key(Key::Down);
    EXPECT_TRUE(eng::ui::focus_visible());
    EXPECT_EQ(focused(), "Btn_Play");  // the first key only shows the focus
    key(Key::Return, 0.5f);
    ASSERT_TRUE(shown("LevelSelection"));
    EXPECT_EQ(focused(), "Btn_Level5");  // the highest open level
    // Two steps left of level 5 is level 3; nine steps right from there is level 12. The focus
    // walks over locked levels as well.
    key(Key::Left);
    key(Key::Left);
    EXPECT_EQ(focused(), "Btn_Level3");
    for (int i = 0; i < 9; ++i) key(Key::Right);  // the d-pad presses the arrows
    EXPECT_EQ(focused(), "Btn_Level12");
    // The focused button is scrolled into view, so its press lands on it.
    auto view = obj("LevelScroll")->get_component<eng::RectTransform>()->world_rect();
    auto b = obj("Btn_Level12")->get_component<eng::RectTransform>()->world_rect();
    EXPECT_GE(b.x, view.x - 1);
    EXPECT_LE(b.x + b.width, view.x + view.width + 1);
    // Level 12 lies above the 5 open ones, so focus may rest on it but pressing it does not leave
    // the page.
    key(Key::Return, 0.5f);  // locked: refused
    EXPECT_TRUE(shown("LevelSelection"));
    key(Key::GamepadB, 0.5f);  // B goes back
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_FALSE(shown("LevelSelection"));
    // A mouse move hides the focus again.
    eng::Input::inject_pointer_move(0, {10, 10});
    // Pointer use puts the focus display back to hidden, as it was before the first key.
    h.step(2);
    EXPECT_FALSE(eng::ui::focus_visible());
}

TEST_F(MenuPages, SettingsFlipTheSoundAndBackOutWithEscape) {
    open_menu();
    click("Btn_Settings");
    ASSERT_TRUE(shown("Settings"));
    EXPECT_TRUE(shown("Text_SoundOn"));
    // Settles for less than the 0.1 s delay of the face, to catch the moment when the stored
    // setting has changed and the label has not.
    click("Btn_Sound", 0.05f);
    EXPECT_EQ(StaticVariables::_iSoundStatus(), 0);
    EXPECT_TRUE(shown("Text_SoundOn"));  // the face follows 0.1 s later
    h.run_for(0.1f);
    EXPECT_FALSE(shown("Text_SoundOn"));
    EXPECT_TRUE(shown("Text_SoundOff"));
    click("Btn_Sound");
    EXPECT_EQ(StaticVariables::_iSoundStatus(), 1);
    EXPECT_TRUE(shown("Text_SoundOn"));
    // The look-speed slider takes the arrows while focused.
    auto* slider = obj("Slider_Sens")->get_component<eng::Slider>();
    // Without focus on the slider the arrow key would go to navigation, so a refused focus stops
    // the test here.
    ASSERT_TRUE(eng::ui::set_focus(slider));
    const float before = StaticVariables::_fSensVal();
    key(Key::Right);
    // Compares direction alone, so the slider's step can change without breaking this.
    EXPECT_GT(StaticVariables::_fSensVal(), before);
    key(Key::Escape, 0.5f);
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_FALSE(shown("Settings"));
}

TEST_F(MenuPages, ReturningFromALevelLandsOnLevelSelection) {
    // Set before the load, because the menu decides on its first page as it starts.
    StaticVariables::mb_ShowLevelsel = true;
    open_menu();
    EXPECT_TRUE(shown("LevelSelection"));
    EXPECT_FALSE(shown("MainMenu"));
}

// ---- gun upgrades ----

TEST_F(MenuPages, TooFewCoinsBuyNothing) {
    // One coin short of the price of 8000, the nearest value that must still be refused.
    StaticVariables::set_mi_TotalCoins(7999);
    open_upgrade(1);
    // Browsing starts at gun 1, so three steps lead to gun 4.
    click("Btn_NextUpgrade");
    click("Btn_NextUpgrade");
    click("Btn_NextUpgrade");
    ASSERT_EQ(upgrade().mi_UpgradeID, 4);  // 8000 coins, no videos
    EXPECT_EQ(upgrade().Text_GunCost->text, "8000");
    click("Btn_Buy");
    click("Btn_Play");  // on a locked gun: the same unlock attempt
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 7999);
    EXPECT_FALSE(StaticVariables::IsGunUnlocked(4));
    // Play on a locked gun must not start the level either.
    EXPECT_EQ(eng::Scenes::active_name(), "0_Menu");
}

TEST_F(MenuPages, TooFewCoinsSayWhyAndTheSuppliesShowTheBalance) {
    auto* holder = h.create("toast");
    // open_upgrade loads the menu scene, which would otherwise destroy the toast object and leave
    // the pointer below dangling.
    eng::Scenes::keep_across_loads(holder);
    auto* toast = holder->add_component<game::ToastHandler>();
    // One short of the grenade's 800, and well short of the other prices.
    StaticVariables::set_mi_TotalCoins(799);
    open_upgrade(1);
    struct Case {
        const char* button;
        bool in_shop;
        const char* says;
    };
    const Case cases[] = {
        {"Btn_Buy", false, "Not enough coins: 8000 needed, you have 799"},
        {"Btn_Play", false, "Not enough coins: 8000 needed, you have 799"},
        {"Btn_BuyGrenede", true, "Not enough coins: 800 needed, you have 799"},
        {"Btn_BuyFireBottle", true, "Not enough coins: 1100 needed, you have 799"},
    };
    for (int i = 0; i < 3; ++i) click("Btn_NextUpgrade");
    ASSERT_EQ(upgrade().mi_UpgradeID, 4);  // 8000 coins, no videos
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Opened once for the first supply case; the shop is still showing for the next one.
        if (c.in_shop && !shown("Consumables")) click("Btn_Shop");
        // Overwrites the last message, because the first two cases expect the same words and a
        // leftover toast would let the second pass without saying anything.
        toast->ShowToast("-");
        click(c.button, 0.1f);
        EXPECT_EQ(toast->Current(), c.says);
        EXPECT_EQ(StaticVariables::mi_TotalCoins(), 799);
    }
    EXPECT_FALSE(StaticVariables::IsGunUnlocked(4));
    // Two is the starting stock, so the refused purchase added nothing.
    EXPECT_EQ(StaticVariables::_iGrenedeCount(), 2);
    // The shop shows what there is to spend, and follows a purchase.
    auto* balance = obj("Consumables")->find_child("Coins/Text_Coins");
    ASSERT_NE(balance, nullptr);
    EXPECT_TRUE(balance->active_in_hierarchy());
    EXPECT_EQ(balance->get_component<eng::Text>()->text, "799");
    StaticVariables::set_mi_TotalCoins(900);
    // 900 - 800 = 100: the displayed balance must follow both the new amount and the purchase
    // without the shop being reopened.
    click("Btn_BuyGrenede");
    EXPECT_EQ(balance->get_component<eng::Text>()->text, "100");
}

TEST_F(MenuPages, EnoughCoinsBuyTheGunAtItsPriceAndPlaySelectsIt) {
    StaticVariables::set_mi_TotalCoins(10000);
    StaticVariables::set_mi_UnlockedLevels(3);
    open_upgrade(3);
    click("Btn_NextUpgrade");
    click("Btn_NextUpgrade");
    click("Btn_NextUpgrade");
    ASSERT_EQ(upgrade().mi_UpgradeID, 4);
    click("Btn_Buy");
    // 10000 - 8000 = 2000.
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 2000);
    // One flag per gun, counted from the left: guns 1 and 4 are owned, the other 18 are not.
    EXPECT_EQ(StaticVariables::strUnlockedDinos(), "10010000000000000000");
    EXPECT_FALSE(shown("Btn_Buy"));
    // A short settle catches the loading scene before it hands over to the level.
    click("Btn_Play", 0.1f);
    EXPECT_EQ(StaticVariables::mi_SelectedGun(), 4);
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "3_City_Envi");
    EXPECT_EQ(eng::Scenes::active_name(), "LoadingScene");
    // Gives the loading scene time to reach the level stored in _sSceneToLoad.
    h.run_for(3.0f);
    ASSERT_EQ(eng::Scenes::active_name(), "3_City_Envi");
    // The gun in the player's hands is the one bought.
    auto* gun = eng::find_object("Gun_4");
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->active_in_hierarchy());
    EXPECT_EQ(eng::find_object("Gun_1"), nullptr);  // inactive ones are not found
}

TEST_F(MenuPages, VideosCountOnlyWhenRewardedAndUnlockAtTheirNumber) {
    StaticVariables::set_mi_TotalCoins(50000);
    // Far more coins than any price seen here, so an unchanged balance at the end proves that a
    // gun priced in videos takes none.
    open_upgrade(1);
    click("Btn_NextUpgrade");
    click("Btn_NextUpgrade");
    ASSERT_EQ(upgrade().mi_UpgradeID, 3);  // two videos
    EXPECT_EQ(upgrade().Text_GunCost->text, "0/2");
    EXPECT_TRUE(shown("VideoIcon"));
    auto& video = eng::sdk::rewarded_video().settings();
    // No ad to show and an ad broken off early must both leave the count at 0.
    for (auto failed :
         {eng::sdk::RewardedVideo::Outcome::NoFill, eng::sdk::RewardedVideo::Outcome::Skipped}) {
        video.outcome = failed;
        click("Btn_Buy");
        // The key counts guns from 0, so gun 3 is stored under 2. The default of -1 tells a stored
        // 0 from a missing entry.
        EXPECT_EQ(eng::Prefs::get_int("WatchVideo_2", -1), 0);
    }
    video.outcome = eng::sdk::RewardedVideo::Outcome::Rewarded;
    click("Btn_Buy");
    EXPECT_EQ(eng::Prefs::get_int("WatchVideo_2", -1), 1);
    EXPECT_EQ(upgrade().Text_GunCost->text, "1/2");
    EXPECT_FALSE(StaticVariables::IsGunUnlocked(3));
    // The second rewarded video reaches 2 of 2 and unlocks the gun, but this press of Play does
    // not start the level as well.
    click("Btn_Play");  // locked: an unlock attempt too
    EXPECT_EQ(eng::Prefs::get_int("WatchVideo_2", -1), 2);
    EXPECT_TRUE(StaticVariables::IsGunUnlocked(3));
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 50000);  // never charged
    EXPECT_EQ(eng::Scenes::active_name(), "0_Menu");
}

TEST_F(MenuPages, ConsumablesCostTheirPriceExactly) {
    // Pays for one grenade and leaves 1099, one below the fire bottle's 1100.
    StaticVariables::set_mi_TotalCoins(800 + 1099);
    open_upgrade(1);
    click("Btn_Shop");
    ASSERT_TRUE(shown("Consumables"));
    EXPECT_FALSE(shown("UpgradePanel"));
    click("Btn_BuyGrenede");
    EXPECT_EQ(StaticVariables::_iGrenedeCount(), 3);
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 1099);
    click("Btn_BuyFireBottle");  // 1 short
    // The refused bottle took nothing, so 1099 still covers a grenade: 1099 - 800 = 299.
    click("Btn_BuyGrenede");
    EXPECT_EQ(StaticVariables::_iFireBottleCount(), 1);
    EXPECT_EQ(StaticVariables::_iGrenedeCount(), 4);
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), 299);
    EXPECT_EQ(upgrade().Text_GrenedeCount->text, "4");
    // Escape goes back one layer, from the shop to the gun panel, and does not leave the upgrade
    // page.
    key(Key::Escape, 0.5f);
    EXPECT_TRUE(shown("UpgradePanel"));
    EXPECT_FALSE(shown("Consumables"));
}

TEST_F(MenuPages, BrowsingStopsAtBothEndsAndBackReturnsToLevels) {
    StaticVariables::set_mi_SelectedGun(19);
    open_upgrade(1);
    // The page opens on the selected gun, not on the first one.
    EXPECT_EQ(upgrade().mi_UpgradeID, 19);
    // Names are listed from 0, so gun 19 has entry 18.
    EXPECT_EQ(upgrade().Text_GunName->text, game::UpgradeManager::_instance->ms_GunNames[18]);
    click("Btn_NextUpgrade");
    EXPECT_EQ(upgrade().mi_UpgradeID, 20);
    EXPECT_FALSE(shown("Btn_NextUpgrade"));
    EXPECT_TRUE(shown("ShowGun_20"));
    EXPECT_FALSE(shown("ShowGun_19"));
    EXPECT_TRUE(upgrade().Text_ReloadTime->text.ends_with("s"));
    // The button is hidden and cannot be clicked, so the handler is called directly: the upper
    // bound must hold there too, not just through hiding.
    upgrade().OnBtnClick("Btn_NextUpgrade");
    h.run_for(0.3f);
    EXPECT_EQ(upgrade().mi_UpgradeID, 20);
    click("Btn_Back");
    EXPECT_TRUE(shown("LevelSelection"));
    // Leaving the page must also remove the gun model that was on display.
    EXPECT_FALSE(shown("ShowGun_20"));
}

// The recommendation warning for levels 4, 8 and 12, hidden by a stronger gun.
TEST_F(MenuPages, AStrongerGunSuppressesTheRecommendation) {
    // Read with the flags counted from gun 1: at level 8, owning gun 3 or gun 5 hides the warning,
    // while gun 2 is not enough. At level 4, gun 1 alone is warned about. Level 5 gives no
    // warning, even with gun 1 alone.
    struct Case {
        int level;
        const char* flags;
        bool warned;
    } cases[] = {{8, "11100000000000000000", false},
                 {8, "10001000000000000000", false},
                 {8, "11000000000000000000", true},
                 {4, "10000000000000000000", true},
                 {5, "10000000000000000000", false}};
    StaticVariables::set_mi_UnlockedLevels(15);
    open_menu();
    // Reached through the menu's own reference, since the upgrade page is not opened in this test.
    auto* up = game::MenuHandler::_instance->mg_Upgrade->get_component<game::UpgradeManager>();
    for (const Case& c : cases) {
        StaticVariables::set_strUnlockedDinos(c.flags);
        StaticVariables::set_mi_CurrentLevel(c.level);
        // The cases share one panel, so it is hidden first; a warning left from the case before
        // would otherwise look like a new one.
        up->mg_WarnPanel->set_active(false);
        up->Check_Warn();
        EXPECT_EQ(up->mg_WarnPanel->active_self(), c.warned) << c.level << " " << c.flags;
    }
}

// ---- the watch-to-unlock offer ----

TEST_F(MenuPages, TheOfferSkipsUnlockedItemsWrapsAndShowsTheUnlock) {
    open_menu();
    auto* pop = game::WatchToUnlockPopUp::instance.get();
    ASSERT_NE(pop, nullptr);
    ASSERT_EQ(pop->UnlockUpgradeIndexs, (std::vector<int>{1, 2, 3}));
    // The saved index counts from 0 while items count from 1. After index 1 comes index 2, item 3,
    // which is unlocked below and skipped; the search then wraps to index 0, item 1.
    eng::Prefs::set_int("CurrentUpgradeIndex", 1);
    eng::Prefs::set_int("Sportbike_3", 1);
    // The ad runner finds it by its kind.
    ASSERT_EQ(game::AdPopUpPage::Find(game::AdPopUp::WatchToUnlock), pop);
    // Opened after both values are stored, because the opening is what picks the item.
    pop->Open(0.0);
    h.step();
    EXPECT_EQ(pop->SelectedUpgradeIndex, 0);  // past item 3, wrapped to the start
    // The choice is saved on opening, before a video has been watched.
    EXPECT_EQ(eng::Prefs::get_int("CurrentUpgradeIndex", -1), 0);
    EXPECT_TRUE(shown("Offer"));
    EXPECT_TRUE(pop->IsOpened());
    EXPECT_TRUE(shown("ShowItem_1"));
    EXPECT_EQ(focused(), "Btn_Watch");
    // A skipped video unlocks nothing and leaves the offer up, so the player can try again with
    // the same button.
    eng::sdk::rewarded_video().settings().outcome = eng::sdk::RewardedVideo::Outcome::Skipped;
    click("Btn_Watch");
    EXPECT_EQ(eng::Prefs::get_int("Sportbike_1", 0), 0);
    EXPECT_TRUE(shown("Offer"));
    eng::sdk::rewarded_video().settings().outcome = eng::sdk::RewardedVideo::Outcome::Rewarded;
    click("Btn_Watch");
    EXPECT_EQ(eng::Prefs::get_int("Sportbike_1", 0), 1);
    EXPECT_TRUE(shown("Congratulations"));
    // Counts the rewarded video alone; the skipped one before it is not included.
    EXPECT_EQ(eng::Prefs::get_int("UpgradeSingleItemWatch", 0), 1);
    click("Btn_Continue");
    EXPECT_FALSE(shown("PopUp"));
    // Items 3 and 1 were unlocked above, so item 2 is the last. With nothing left to offer, Open
    // must end its search and show no page.
    eng::Prefs::set_int("Sportbike_2", 1);  // now everything is unlocked: no offer
    pop->Open();
    h.step();
    EXPECT_FALSE(shown("PopUp"));
}
