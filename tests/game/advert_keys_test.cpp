// The consent question and the advert pages driven with the keys, over a menu that has its own
// keyboard focus: the page on top keeps the keys, and the back key never offers to quit over it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "engine/sdk/ad_house.h"
#include "engine/sdk/consent.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "game/ads/AdBreakPopHandler.h"
#include "game/ads/ExitPopUp.h"
#include "game/ads/MenuAdPage.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/ServicePages.h"
#include "game/services/AdMobUMPHandler.h"
#include "game/services/ConsentPage.h"
#include "support/harness.h"
#include "support/temp_path.h"

using eng::Key;

namespace {

struct AdvertKeys : ::testing::Test {
    std::string dir = eng::test::unique_temp_dir();
    std::unique_ptr<eng::test::Harness> hp;
    int menu_presses = 0;

    // A first launch inside the region that is asked for consent, over a menu page with keys.
    void SetUp() override {
        eng::EngineConfig cfg;
        cfg.prefs = eng::EngineConfig::PrefsKind::File;
        cfg.prefs_path = dir + "/prefs.sqlite3";
        hp = std::make_unique<eng::test::Harness>(cfg);
        eng::sdk::consent().settings().region = eng::sdk::Consent::Geography::EEA;
        eng::ConstructionBatch batch;
        h().create("services")->add_component<game::AdMobUMPHandler>();
        game::build_service_pages(h().scene());
        auto* menu = game::kit::canvas(h().scene(), "Menu", true);
        auto* play = game::kit::button(h().scene(), &menu->transform(), "Btn_Play", {0.5f, 0.5f},
                                       {0, 200}, {400, 120}, "Play", [this] { ++menu_presses; });
        menu->add_component<eng::FocusScope>()->first = play->get_component<eng::Selectable>();
    }
    void TearDown() override {
        hp.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    eng::test::Harness& h() { return *hp; }
    void key(Key k) {
        eng::Input::inject_key(k, true);
        h().step();
        eng::Input::inject_key(k, false);
        h().step();
    }
    static std::string focused() {
        auto* f = eng::ui::focused();
        return f ? f->game_object().name : std::string("(none)");
    }
    static bool quit_offered() { return game::ExitPopUp::instance->isNativeExitOpened; }
    static bool shown(const char* name) {
        auto* o = eng::find_object(name);
        return o && o->active_in_hierarchy();
    }
};

}  // namespace

TEST_F(AdvertKeys, TheConsentCardTakesTheKeysAndNothingOpensOverItBeforeItIsAnswered) {
    h().step(3);
    ASSERT_TRUE(game::ConsentPage::Instance->IsOpened());
    // The promotion and an advert are both asked for while the question is open.
    game::MenuAdPage::instance->Open(0);
    eng::sdk::ad_house().show_page(eng::sdk::AdHouse::PageKind::AppOpen, {}, {});
    h().run_for(2.0f);
    EXPECT_FALSE(shown("MenuAdPage"));
    EXPECT_FALSE(shown("AdPage"));
    key(Key::Escape);
    EXPECT_FALSE(quit_offered()) << "the back key does not skip the question";
    EXPECT_TRUE(game::ConsentPage::Instance->IsOpened());
    key(Key::Down);  // shows the focus, on the card
    EXPECT_EQ(focused(), "Btn_Consent");
    key(Key::Right);
    EXPECT_EQ(focused(), "Btn_DoNotConsent");
    key(Key::Return);
    EXPECT_EQ(menu_presses, 0) << "no key reached the menu under the card";
    EXPECT_FALSE(game::ConsentPage::Instance->IsOpened());
    EXPECT_FALSE(eng::sdk::consent().consented());
    // Answered: what waited opens now.
    h().run_for(0.5f);
    EXPECT_TRUE(shown("AdPage"));
    EXPECT_TRUE(shown("MenuAdPage"));
}

TEST_F(AdvertKeys, TheBackKeyClosesAnAdvertPageOnceItsCloseButtonIsThereAndNeverOffersToQuit) {
    struct Case {
        const char* page;
        float close_after;
    };
    const Case cases[] = {{"MenuAdPage", game::MenuAdPage::kCloseDelay},
                          {"AdPage", eng::sdk::ad_house().settings().close_delay}};
    h().step(3);
    game::ConsentPage::Instance->Btn_Consent();
    h().step(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        if (std::string(c.page) == "MenuAdPage") {
            game::MenuAdPage::instance->Open(0);
            h().run_for(1.1f);  // its own delay before it shows
        } else {
            eng::sdk::ad_house().show_page(eng::sdk::AdHouse::PageKind::AppOpen, {}, {});
            h().step();
        }
        ASSERT_TRUE(shown(c.page));
        for (Key back : {Key::Escape, Key::Backspace}) {
            key(back);
            EXPECT_TRUE(shown(c.page)) << "before its close button the page stays";
            EXPECT_FALSE(quit_offered());
        }
        key(Key::Return);
        EXPECT_TRUE(shown(c.page));
        EXPECT_EQ(menu_presses, 0);
        h().run_for(c.close_after + 0.5f);
        key(Key::Escape);
        EXPECT_FALSE(shown(c.page));
        EXPECT_FALSE(quit_offered()) << "the back key closed the advert, nothing more";
        EXPECT_EQ(menu_presses, 0);
    }
    // The overlay shown while a video is on its way keeps the back key as well.
    game::AdBreakPopHandler::Instance->Open();
    key(Key::Escape);
    EXPECT_FALSE(quit_offered());
    EXPECT_TRUE(game::AdBreakPopHandler::Instance->IsOpened());
    game::AdBreakPopHandler::Instance->Close();
    h().step();
    // With no advert left the back key offers to quit again.
    key(Key::Escape);
    EXPECT_TRUE(quit_offered());
}
