// The menu promotion, the exit pop-up and its variants, the more-games tile and the ad-break
// overlay, on the first scene's real pages.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/net/bitmap.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/analytics.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdBreakPopHandler.h"
#include "game/ads/AdManager.h"
#include "game/ads/ExitPopUp.h"
#include "game/ads/MenuAdPage.h"
#include "game/ads/MenuSample.h"
#include "game/ads/OtherGameController.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/Run.h"
#include "game/scenes/ServicePages.h"
#include "game/services/FirebaseController.h"
#include "game/state/RunSettings.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

namespace {

// Drives the first scene's advert pages frame by frame and checks flags, scales, opened addresses
// and logged events. The fixture builds the services object and the pages together, then waits for
// Firebase before a test body runs. Tests set pictures, targets and switches on the AdManager,
// then act through RunActions, injected keys or the pages' own click methods. The pages are
// reached through their static instances, so those must exist before a helper dereferences them.
// The developer menu test at the end stands apart and builds a new harness for each kind of run.
std::shared_ptr<const eng::Bitmap> TinyPicture() {
    auto b = std::make_shared<eng::Bitmap>();
    b->width = b->height = 2;
    // Four values for each of the 2 x 2 pixels make 16.
    b->pixels.assign(16, 200);
    return b;
}

// The services object with the ad runner and analytics, and the pages of the first scene.
struct MenuAds : ::testing::Test {
    eng::test::Harness h;
    // Borrowed from the object made in SetUp and not freed here.
    game::AdManager* ads = nullptr;

    void SetUp() override {
        // Runs before anything is built, so the components do not start from run state left by an
        // earlier test in the same process.
        game::StaticVariables::ResetRunOnly();
        {
            // Start-up callbacks wait until the batch closes, so fields set after add_component
            // are in place before the components first run. Moving the flag below out of this
            // block would set it too late.
            eng::ConstructionBatch batch;
            auto* obj = h.create("services");
            ads = obj->add_component<game::AdManager>();
            ads->IsShowLaunchAppOpenAdFirstTime = false;
            obj->add_component<game::FirebaseController>();
            game::build_service_pages(h.scene());
        }
        ads->IsMenuLoaded = true;  // the menu load is not under test
        // Initialisation ends at a moment the test does not control, so frames alternate with
        // short real sleeps. The loop gives up after 2000 rounds, at least 0.4 s of sleeping.
        for (int i = 0; i < 2000 && !game::FirebaseController::Instance->IsFirebaseInitialized;
             ++i) {
            h.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // A fatal failure in SetUp keeps the test body from running, so a timeout is reported here
        // and not as a puzzling failure later.
        ASSERT_TRUE(game::FirebaseController::Instance->IsFirebaseInitialized);
    }
    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test. Logged order is kept, and callers compare the whole list, so an extra or
        // misplaced event fails too.
        for (auto& e : eng::sdk::analytics().events())
            if (e.name.rfind(prefix, 0) == 0) out.push_back(e.name);
        return out;
    }
    // Down and up get a frame each, so two calls in a row count as two separate presses.
    void PressBack(eng::Key k = eng::Key::Escape) {
        eng::Input::inject_key(k, true);
        h.step();
        eng::Input::inject_key(k, false);
        h.step();
    }
    // Looked up again on each call and not cached, because a scene load can replace the page
    // behind the instance.
    game::MenuAdPage& Promotion() { return *game::MenuAdPage::instance; }
    game::ExitPopUp& Exit() { return *game::ExitPopUp::instance; }
};

TEST_F(MenuAds, PromotionOpensOncePerRunAfterItsDelayAndClosingRunsTheMenuAgain) {
    // The picture has to be there before the request; without it the menu does not open the
    // promotion.
    ads->MenuAdTexture = TinyPicture();
    ads->RunActions(game::PageType::Menu, 1, 0);
    // The flag is set at the request, while the page itself waits for the delay.
    EXPECT_TRUE(ads->IsMenuAdShown);
    EXPECT_FALSE(Promotion().game_object().active_self()) << "shown only after menuAdDelay";
    h.run_for(ads->menuAdDelay + 0.1f);
    ASSERT_TRUE(Promotion().game_object().active_self());
    // The page shows the promotion document's picture.
    ASSERT_TRUE(Promotion().MenuAdImg->picture);
    EXPECT_EQ(Promotion().MenuAdImg->picture->texture, ads->MenuAdTexture);

    Promotion().Close();
    EXPECT_FALSE(Promotion().game_object().active_self());
    // Closing ran the menu page again; neither that nor a later menu opens it a second time.
    ads->RunActions(game::PageType::Menu, 1, 0);
    h.run_for(ads->menuAdDelay + 0.5f);
    EXPECT_FALSE(Promotion().IsOpened());
    // The full list proves that the second menu run logged nothing: one opening, one close.
    EXPECT_EQ(Events("MenuAd_"), (std::vector<std::string>{"MenuAd_Open", "MenuAd_Close"}));
}

TEST_F(MenuAds, PromotionNeedsItsPicture) {
    ads->RunActions(game::PageType::Menu, 1, 0);
    // Longer than the 1.2 s in which a promotion with a picture is open in the tapping test, so a
    // late opening would be noticed.
    h.run_for(2);
    EXPECT_FALSE(Promotion().IsOpened());
    // A request without a picture does not mark the promotion as shown.
    EXPECT_FALSE(ads->IsMenuAdShown);
}

TEST_F(MenuAds, PromotionCloseButtonStaysInvisibleForItsFirstSeconds) {
    ads->MenuAdTexture = TinyPicture();
    // Opened directly, without RunActions; the page still applies menuAdDelay itself, even with 0
    // passed.
    Promotion().Open(0);
    h.run_for(ads->menuAdDelay + 0.05f);
    ASSERT_TRUE(Promotion().game_object().active_self());
    auto& close = Promotion().CloseBtn->transform();
    // The waits add 2.3 s to the 0.05 s already spent, so the last check comes about 2.35 s after
    // showing, still short of 2.5 s. The scale must be exactly zero, since the growing has not
    // begun.
    for (float step : {0.1f, 1.0f, 1.2f}) {  // to 2.3 s after showing
        h.run_for(step);
        EXPECT_EQ(close.local_scale().x, 0.0f);
        EXPECT_EQ(close.local_scale().y, 0.0f);
    }
    // Brings the total to about 3.35 s, beyond the 2.9 s at which the button has its full size.
    h.run_for(1.0f);  // past 2.5 s + 0.4 s
    EXPECT_NEAR(close.local_scale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(close.local_scale().y, 1.0f, 1e-3f);
}

TEST_F(MenuAds, TappingThePromotionOpensItsTargetThenForceClosesThenCountsTheClick) {
    ads->MenuAdTexture = TinyPicture();
    ads->M_Ad_Configs->MenuAdLinkTo = "https://promoted.example/game";
    ads->RunActions(game::PageType::Menu, 1, 0);
    // Has to cover menuAdDelay, or the page would not be open yet for the tap.
    h.run_for(1.2f);
    ASSERT_TRUE(Promotion().IsOpened());
    Promotion().MenuAdClick();
    EXPECT_EQ(eng::Application::last_opened_url(), "https://promoted.example/game");
    EXPECT_FALSE(Promotion().IsOpened());
    // A tap logs a forced close in place of the ordinary MenuAd_Close, and the click is counted
    // after it.
    EXPECT_EQ(Events("MenuAd_"),
              (std::vector<std::string>{"MenuAd_Open", "MenuAd_ForceClose", "MenuAd_Clicks"}));
}

TEST_F(MenuAds, PromotionTargetsOtherThanHttpsOrTheStoreAreNotOpened) {
    ads->IsMenuAdShown = true;
    // The near misses matter most: a scheme with nothing behind it, a store scheme without its
    // slashes, and capitals, which show that the prefix is compared case-sensitively.
    for (const char* bad : {"http://plain.example/x", "file:///etc/passwd", "javascript:alert(1)",
                            "https://", "market:no-slashes", "HTTPS://a.example/x"}) {
        // The count is taken anew for each target and covers both clicks, so one wrongly opened
        // address does not fail the targets after it.
        const size_t before = eng::Application::opened_urls().size();
        ads->M_Ad_Configs->MenuAdLinkTo = bad;
        ads->M_Ad_Configs->ExitAdLinkTo = bad;
        Promotion().MenuAdClick();
        Exit().ExitAdClick();
        EXPECT_EQ(eng::Application::opened_urls().size(), before) << bad;
    }
}

// Which variant the back key shows: the promotion one of the screen's orientation only when the
// exit picture has arrived and adverts are on.
TEST_F(MenuAds, ExitPopUpVariants) {
    struct Case {
        const char* what;
        bool picture;
        bool landscape;
        int ads_on;
        // Picks the expected object from the live pop-up when the comparison is made, so the table
        // holds no object pointers.
        eng::GameObject* (*expect)(game::ExitPopUp&);
    };
    // The last row differs from the landscape row in the advert switch alone, which proves that
    // the switch overrides a picture that has arrived.
    const Case cases[] = {
        {"no picture", false, true, 1, [](game::ExitPopUp& e) { return e.PopUp_NoAd.get(); }},
        {"landscape", true, true, 1, [](game::ExitPopUp& e) { return e.PopUp_Ad_Landscape.get(); }},
        {"portrait", true, false, 1, [](game::ExitPopUp& e) { return e.PopUp_Ad_Portrait.get(); }},
        {"adverts off", true, true, 0, [](game::ExitPopUp& e) { return e.PopUp_NoAd.get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one pop-up, so the images of the case before are cleared; otherwise an
        // old picture could decide the variant.
        Exit().ExitAdImg_L->picture = nullptr;
        Exit().ExitAdImg_P->picture = nullptr;
        ads->b_IslandScape = c.landscape;
        ads->M_Ad_Configs->IsAdsOn = c.ads_on;
        // Orientation, switch and texture are all in place before SetExitAdTexture passes the
        // picture on to the pop-up.
        ads->ExitAdTexture = c.picture ? TinyPicture() : nullptr;
        Exit().SetExitAdTexture();  // what the configuration reader calls on arrival
        PressBack();
        EXPECT_TRUE(Exit().isNativeExitOpened);
        EXPECT_EQ(Exit().ShownVariant(), c.expect(Exit()));
        // Closes with the other back key, so both keys are covered. The pop-up must be shut before
        // the next case, or its press would close instead of open.
        PressBack(eng::Key::Backspace);
        EXPECT_EQ(Exit().ShownVariant(), nullptr);
    }
}

TEST_F(MenuAds, BackKeyPausesAndResumesARunningGame) {
    PressBack();
    EXPECT_TRUE(Exit().isNativeExitOpened);
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    // The second press arrives while the time scale is 0, so the key must be handled on paused
    // frames too.
    PressBack();
    EXPECT_FALSE(Exit().isNativeExitOpened);
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    // "No" closes exactly like the back key.
    PressBack();
    // Called directly with no frame after it: the variant must be gone and time running as soon as
    // the call returns.
    Exit().NoClick();
    EXPECT_EQ(Exit().ShownVariant(), nullptr);
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
}

TEST_F(MenuAds, TheBackKeyOffersToQuitOnlyWhereNothingElseTakesIt) {
    // A page with its own back button takes the key.
    eng::GameObject* page = nullptr;
    {
        // Batched so that the cancel button is set before the page's FocusScope starts.
        eng::ConstructionBatch batch;
        page = game::kit::canvas(h.scene(), "Settings", true);
        auto* back = game::kit::button(h.scene(), &page->transform(), "Btn_SetBack", {0.5f, 0.5f},
                                       {0, 0}, {200, 80}, "Back", {});
        page->add_component<eng::FocusScope>()->cancel = back->get_component<eng::Button>();
    }
    // Gives the new page a frame before the key arrives.
    h.step();
    PressBack();
    EXPECT_FALSE(Exit().isNativeExitOpened);
    // Hiding the page releases the key, and the next press reaches the exit pop-up.
    page->set_active(false);
    PressBack();
    EXPECT_TRUE(Exit().isNativeExitOpened);
    // Shuts the pop-up again, so the level check starts from a closed one.
    PressBack();
    // In a level the back key pauses; the pop-up stays shut.
    h.engine().scenes().register_scene(game::SceneNames::MudEnvi, 3, [](eng::Scene&) {});
    // The scene registered under the level's name is empty, so the name alone marks it as a level
    // here. The two steps let the load finish.
    eng::Scenes::load(game::SceneNames::MudEnvi);
    h.step(2);
    // Exit() dereferences this instance after the load, so it is asserted first.
    ASSERT_TRUE(game::ExitPopUp::instance);
    PressBack();
    EXPECT_FALSE(Exit().isNativeExitOpened);
}

TEST_F(MenuAds, BackKeyOverThePausePageLeavesTheGamePaused) {
    // Stands in for the pause page, which leaves time stopped before the exit pop-up opens.
    eng::Time::set_time_scale(0);
    PressBack();
    EXPECT_TRUE(Exit().isNativeExitOpened);
    // Remembering that time was already stopped is what keeps the close from setting the scale
    // back to 1.
    EXPECT_TRUE(Exit().IsTimeScalezeroAlready);
    PressBack();
    EXPECT_FALSE(Exit().isNativeExitOpened);
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    // Opened later while the game runs, it pauses it again.
    eng::Time::set_time_scale(1);
    PressBack();
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    // The flag is worked out afresh at each opening; a stale true would leave the game stopped
    // after the next close.
    EXPECT_FALSE(Exit().IsTimeScalezeroAlready);
}

TEST_F(MenuAds, QuittingFromTheExitPopUpEndsTheRunAndItsPromotionOpensOnlyItsTarget) {
    PressBack();
    Exit().ExitAdClick();  // no target: nothing happens
    EXPECT_TRUE(eng::Application::opened_urls().empty());
    ads->M_Ad_Configs->ExitAdLinkTo = "market://details?id=other.game";
    Exit().ExitAdClick();
    EXPECT_EQ(eng::Application::last_opened_url(), "market://details?id=other.game");
    EXPECT_TRUE(Exit().isNativeExitOpened) << "the pop-up stays open";
    EXPECT_FALSE(h.engine().quit_requested());
    Exit().YesClick();
    // The quit request is checked after a frame has run.
    h.step();
    EXPECT_TRUE(h.engine().quit_requested());
}

// The tile shows the promoted games in turn, one per enabling; a missing picture hides it.
TEST_F(MenuAds, MoreGamesTileRotatesAndSkipsASlotWithoutItsPicture) {
    // The link, target and picture lists run in parallel: slot 1 has both addresses but no
    // picture.
    auto& c = *ads->M_Ad_Configs;
    c.MgImgLinkList = {"a.png", "b.png", "c.png"};
    c.MgLinkToList = {"https://g.example/a", "https://g.example/b", "https://g.example/c"};
    ads->MgImgList = {eng::Sprite::whole(TinyPicture()), nullptr,
                      eng::Sprite::whole(TinyPicture())};
    // Slot 2 of 0 to 2 was shown last, so the next would be 3, which wraps to 0.
    eng::Prefs::set_int("LastShownMGIndex", 2);
    eng::GameObject* tile = nullptr;
    game::OtherGameController* mg = nullptr;
    {
        // The tile's first enabling comes when the batch closes, by which time OtherGameImage is
        // set.
        eng::ConstructionBatch batch;
        tile = h.create("tile");
        mg = tile->add_component<game::OtherGameController>();
        mg->OtherGameImage = tile->add_component<eng::Image>();
    }
    EXPECT_EQ(mg->OtherGameIndex, 0) << "past the last slot: back to the first";
    // The slot is stored as soon as it is taken, so the rotation carries on from the saved value.
    EXPECT_EQ(eng::Prefs::get_int("LastShownMGIndex", -1), 0);
    EXPECT_TRUE(tile->active_self());
    EXPECT_EQ(mg->OtherGameImage->picture, ads->MgImgList[0]);
    EXPECT_EQ(tile->transform().local_scale().x, 0.0f) << "grows in";
    h.run_for(1.5f);
    EXPECT_NEAR(tile->transform().local_scale().x, 1.0f, 1e-3f);

    // Turning the tile off and on is a new enabling, and the next slot is taken at once without a
    // frame.
    tile->set_active(false);
    tile->set_active(true);  // slot 1 has no picture: counted as shown, tile hidden
    EXPECT_EQ(mg->OtherGameIndex, 1);
    EXPECT_EQ(eng::Prefs::get_int("LastShownMGIndex", -1), 1);
    EXPECT_FALSE(tile->active_self());

    // The tile has hidden itself, so switching it on is enough to move to slot 2.
    tile->set_active(true);
    EXPECT_EQ(mg->OtherGameIndex, 2);
    // Opens the target of the slot on show, index 2, and then hides the tile.
    mg->MGBtnClick();
    EXPECT_EQ(eng::Application::last_opened_url(), "https://g.example/c");
    EXPECT_FALSE(tile->active_self());
}

TEST_F(MenuAds, AdBreakOverlayIsTheAdLayersPage) {
    auto* page = game::AdPopUpPage::Find(game::AdPopUp::AdBreak);
    // The lookup by kind must yield the very object behind the static instance, not a second page.
    ASSERT_EQ(page, game::AdBreakPopHandler::Instance.get());
    EXPECT_FALSE(page->IsOpened());
    EXPECT_FALSE(page->game_object().active_self());
    // Unlike the promotion, this page is active as soon as Open(0) returns, with no delay to run.
    page->Open(0);
    EXPECT_TRUE(page->IsOpened());
    EXPECT_TRUE(page->game_object().active_self());
    page->Close();
    EXPECT_FALSE(page->IsOpened());
    EXPECT_FALSE(page->game_object().active_self());
}

}  // namespace

namespace {

// The ad test menu and its two scenes exist only in a developer's run.
TEST(AdTestMenu, OnlyADevelopersRunHasItAndItKeepsItsOwnCoins) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "--dev-keys" : "a player's run");
        eng::EngineConfig cfg;
        // A player's run leaves the setting out altogether instead of setting it to another value.
        if (dev) cfg.settings[game::run_settings::DevKeys] = "1";
        // A new harness per pass, so scenes registered in one run cannot show up in the next.
        eng::test::Harness h(cfg);
        game::begin_run(h.engine());
        for (const auto* name :
             {&game::SceneNames::MenuSample, &game::SceneNames::LevelSelectionSample,
              &game::SceneNames::AdsCheckPage})
            EXPECT_EQ(h.engine().scenes().has_scene(*name), dev) << *name;
        // Without developer keys the three scenes do not exist, so there is nothing further to
        // load.
        if (!dev) continue;
        ASSERT_TRUE(eng::Scenes::load(game::SceneNames::MenuSample));
        h.step(2);
        auto samples = eng::find_objects_of_type<game::MenuSample>();
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(samples[0]->CoinsTxt->text, "Coins:100");
        // The result tells whether the name was recognised: an unknown button gives false and
        // changes no scene, a known one gives true.
        EXPECT_FALSE(samples[0]->OnBtnClick("NoSuchButton"));
        EXPECT_TRUE(samples[0]->OnBtnClick("PlayClick"));
        h.step(2);
        EXPECT_EQ(eng::Scenes::active_name(), game::SceneNames::LevelSelectionSample);
    }
}

}  // namespace
