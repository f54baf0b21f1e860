// The menu's reward pages on the real menu scene: when the daily gift and the offline earnings
// are due by the engine's wall clock, what each page pays, doubling by a watched and a failed
// video, and that one opening never pays twice.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/scenes.h"
#include "engine/core/wall_clock.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/rewarded_video.h"
#include "engine/sdk/share.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/menus/CoinsAddedPopUp.h"
#include "game/menus/DailyGiftPage.h"
#include "game/menus/DateController.h"
#include "game/menus/OfflineEarningsPage.h"
#include "game/menus/RateBtnHandler.h"
#include "game/menus/RatePage.h"
#include "game/menus/RewardPayment.h"
#include "game/menus/SharePage.h"
#include "game/menus/UpdateCoinCount.h"
#include "game/menus/UpdatePopHandler.h"
#include "game/scenes/Run.h"
#include "game/services/NativeShareHandler.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

namespace reward_pages_tests {

using namespace game;
using eng::WallClock;
using Outcome = eng::sdk::RewardedVideo::Outcome;

constexpr int64_t kHour = WallClock::kTicksPerHour;
constexpr int64_t kMinute = kHour / 60;
// 2024-03-01 12:00 UTC
constexpr int64_t kNoon =
    WallClock::kUnixEpochTicks + int64_t(1709294400) * WallClock::kTicksPerSecond;

// A test starts from the same first launch: the clock is set before the run begins and the menu
// opens, because opening the menu writes the two stamps. Set later, the stamps would hold some
// other instant and the hour counts below would not start at 0.
struct MenuRewards : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override {
        WallClock::set(kNoon, 2 * kHour);  // a player two hours east of universal time
        begin_run(h.engine());
        open_menu();
    }
    // Also serves as a later launch when a test calls it again. The two frames let the scene's
    // objects come up before the controller is looked up. A failed ASSERT here leaves this helper
    // but not the test that called it.
    void open_menu() {
        ASSERT_TRUE(eng::Scenes::load("0_Menu"));
        h.step(2);
        ASSERT_TRUE(DateController::Instance);
    }
    int coins() const { return StaticVariables::mi_TotalCoins(); }
    eng::sdk::RewardedVideo& video() { return eng::sdk::rewarded_video(); }
    // Goes through the UI's click and hands back whether the button took it, while the tests that
    // call page methods directly skip that step. An empty reference gives false instead of a
    // crash.
    static bool press(const eng::Ref<eng::GameObject>& button) {
        return button && eng::ui::click(*button->get_component<eng::Button>());
    }
};

TEST(RewardStamps, LocalStampsAreNegativeTextsThatReadBack) {
    const int64_t t = kNoon + 2 * kHour;
    const std::string text = DateController::StampText(t);
    // The minus sign is the top bit of the signed 64-bit value, set to mark the stamp as local
    // time. Reading has to strip it again, or the instant would not come back equal.
    EXPECT_EQ(text[0], '-');
    int64_t back = 0;
    ASSERT_TRUE(DateController::ReadStamp(text, back));
    EXPECT_EQ(back, t);
    // A stamp written from universal time (top bits clear) reads the same instant.
    ASSERT_TRUE(DateController::ReadStamp(std::to_string(t), back));
    EXPECT_EQ(back, t);
    // The whole text must be a number that fits: "12abc" starts well but has a tail, and the
    // twenty nines exceed the largest int64, which has 19 digits.
    for (const char* bad : {"", "yesterday", "12abc", "99999999999999999999"})
        EXPECT_FALSE(DateController::ReadStamp(bad, back)) << bad;
}

// First launch writes both stamps; the gift is due at exactly 24 hours, the earnings at one;
// a clock set back makes neither due, however far.
TEST_F(MenuRewards, GiftAndEarningsFollowTheWallClock) {
    auto dates = DateController::Instance.ref();
    EXPECT_TRUE(eng::Prefs::has_key("DailyGiftLastTime"));
    EXPECT_TRUE(eng::Prefs::has_key("OfflineEarningsLastTime"));
    EXPECT_DOUBLE_EQ(dates->HoursSinceDailyGift(), 0);

    // Offsets are counted from the first launch. Both limits are inclusive, so exactly one hour or
    // 24 hours is already due, while a minute less is not.
    struct Case {
        int64_t after;
        bool gift, earnings;
    } cases[] = {
        {59 * kMinute, false, false},        {kHour, false, true},
        {24 * kHour - kMinute, false, true}, {24 * kHour, true, true},
        {-3 * 24 * kHour, false, false},
    };
    // Just the clock moves between cases and no page is opened, so the stamps stay at the first
    // launch and the order of the cases does not matter.
    for (const Case& c : cases) {
        WallClock::set(kNoon + c.after, 2 * kHour);
        SCOPED_TRACE(double(c.after) / double(kHour));
        EXPECT_EQ(dates->HoursSinceDailyGift() >= 24, c.gift);
        EXPECT_EQ(dates->HoursSinceOfflineEarnings() >= 1, c.earnings);
    }

    // Shown after a day; the clock then set back a week and run forward a day: no new gift.
    WallClock::set(kNoon + 24 * kHour, 2 * kHour);
    // Showing the page is what moves the gift's stamp, with no claim needed. The check at 47 hours
    // depends on it: 47 - 24 = 23 hours since the showing, whereas the old stamp would give 47 and
    // a second gift.
    DailyGiftPage::Instance->Open();
    DailyGiftPage::Instance->Close();
    WallClock::set(kNoon - 6 * 24 * kHour, 2 * kHour);
    EXPECT_LT(dates->HoursSinceDailyGift(), 24);
    WallClock::set(kNoon + 47 * kHour, 2 * kHour);
    EXPECT_LT(dates->HoursSinceDailyGift(), 24);

    // A later launch keeps the stamps.
    const std::string stamp = eng::Prefs::get_string("OfflineEarningsLastTime");
    // The clock stands 47 hours past the first launch here, so a stamp rewritten by this launch
    // would differ from the saved text.
    open_menu();
    EXPECT_EQ(eng::Prefs::get_string("OfflineEarningsLastTime"), stamp);

    eng::Prefs::set_string("DailyGiftLastTime", "not a time");
    // The controller is fetched again because the one in dates was taken before the menu was
    // reloaded.
    EXPECT_DOUBLE_EQ(DateController::Instance->HoursSinceDailyGift(), 0);  // read as now
}

TEST_F(MenuRewards, DailyGiftPaysOncePlainOrDoubledAndAFailedVideoPaysThePlainGift) {
    auto page = DailyGiftPage::Instance.ref();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->IsOpened());
    struct Case {
        Outcome outcome;
        int paid;
    } cases[] = {{Outcome::Rewarded, 2000}, {Outcome::Skipped, 1000}};
    // The same page object is opened again for the second case, so this also shows that a new
    // opening clears the claimed state of the last one.
    for (const Case& c : cases) {
        page->Open();
        EXPECT_TRUE(page->IsOpened());
        EXPECT_EQ(page->RewardValueTxt->text, "1000");
        // The outcome must be chosen before the click. With no hold set, the video answers within
        // the click itself, which is why the balance is compared without stepping a frame.
        video().settings().outcome = c.outcome;
        const int before = coins();
        page->ClaimVideoBtnClick();
        // Three claims go in and one may pay. In the rewarded case the total stays 2 x 1000 =
        // 2000; a further plain claim getting through would make it 3000.
        page->ClaimVideoBtnClick();  // double taps
        page->ClaimBtnClick();
        EXPECT_EQ(coins() - before, c.paid);
        EXPECT_TRUE(page->CoinEffect->active_self());
        // A claimed page closes by itself, within 1.6 seconds.
        h.run_for(1.6f);
        EXPECT_FALSE(page->IsOpened());
    }
    // The plain claim through the page's own button.
    page->Open();
    h.run_for(1.0f);
    const int before = coins();
    EXPECT_TRUE(press(page->Claim));
    h.step();
    // The second press still reaches the button, so what stops a second payment is the page's own
    // claimed state and not a disabled button.
    EXPECT_TRUE(press(page->Claim));
    h.step();
    EXPECT_EQ(coins() - before, 1000);
    EXPECT_EQ(reward_detail::AddedText(1000), "1000 coins added successfully");
}

TEST_F(MenuRewards, AVideoThatFinishesAfterThePageClosedPaysNothing) {
    auto page = DailyGiftPage::Instance.ref();
    video().settings().outcome = Outcome::Rewarded;
    // Held videos give no answer until answer_held is called, which lets the test close or reopen
    // the page while one is still pending.
    video().settings().hold = true;
    page->Open();
    page->ClaimVideoBtnClick();
    page->Close();
    const int before = coins();
    // The returned 1 proves that a video really was waiting. Without it, the unchanged balance
    // could simply mean that nothing had been answered.
    EXPECT_EQ(video().answer_held(true), 1);
    EXPECT_EQ(coins(), before);

    // Nor does one that finishes after the plain claim, or on the next opening.
    page->Open();
    page->ClaimVideoBtnClick();
    page->ClaimBtnClick();
    page->Open();
    video().answer_held(true);
    // Exactly the plain 1000 has been added since the balance was read: the late video adds
    // neither its doubled sum nor a top-up.
    EXPECT_EQ(coins() - before, 1000);
    EXPECT_TRUE(page->IsOpened());
    // The late answer belongs to the previous opening. If it marked this one as claimed, the
    // player could no longer collect the gift now on screen.
    EXPECT_FALSE(page->Claimed());
}

TEST_F(MenuRewards, OfflineEarningsPayWholeHoursUpToFive) {
    struct Case {
        double hours;
        int earned;
    } cases[] = {{3.9, 600}, {30, 1000}, {1, 200}, {-5, 0}};
    for (const Case& c : cases) EXPECT_EQ(OfflineEarningsPage::Earnings(c.hours, 200), c.earned);

    auto page = OfflineEarningsPage::Instance.ref();
    ASSERT_TRUE(page);
    for (auto [hours, outcome, paid] :
         {std::tuple{3.9, Outcome::Rewarded, 1200}, std::tuple{30.0, Outcome::Rewarded, 2000},
          std::tuple{30.0, Outcome::Skipped, 1000}}) {
        page->Open(hours);
        // The label shows the sum before doubling: 600 for the 3.9 hour case that pays 1200, and
        // 1000 for both 30 hour cases, however the video ends.
        EXPECT_EQ(page->CoinsTxt->text, std::to_string(paid == 1200 ? 600 : 1000));
        video().settings().outcome = outcome;
        const int before = coins();
        page->Claim_DoubleClick();
        // The extra plain claim must add nothing, whether the video doubled the sum or fell back
        // to the plain one.
        page->ClaimBtnClick();
        EXPECT_EQ(coins() - before, paid) << hours;
        h.run_for(1.6f);
        EXPECT_FALSE(page->IsOpened());
    }
}

TEST_F(MenuRewards, CoinsAddedDescribesItsReasonAndDoublesOnlyOnAWatchedVideo) {
    auto pop = CoinsAddedPopUp::instance.ref();
    ASSERT_TRUE(pop);
    pop->Open(600, 5);
    EXPECT_EQ(pop->Desc->text, "Claim your gift.");
    EXPECT_EQ(pop->RewardDesc->text, "600");
    pop->Close();
    // The amount changes to 300 even though the description does not, and the payment further down
    // is worked out from this second opening.
    pop->Open(300, 0);  // an unknown reason keeps the text
    EXPECT_EQ(pop->Desc->text, "Claim your gift.");

    video().settings().outcome = Outcome::Skipped;
    const int before = coins();
    pop->Claim2XBtnClick();
    // Unlike the daily gift, a skipped video pays nothing here and leaves the pop-up open, so the
    // player can still try again or take the plain amount.
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(pop->IsOpened());
    video().settings().outcome = Outcome::Rewarded;
    pop->Claim2XBtnClick();
    pop->ClaimBtnClick();
    // 300 doubled by the watched video gives 600, and the plain claim after it adds nothing.
    EXPECT_EQ(coins() - before, 600);
    h.run_for(0.6f);
    EXPECT_FALSE(pop->IsOpened());
}

TEST_F(MenuRewards, CoinCounterFollowsTheBalanceEveryFrame) {
    DailyGiftPage::Instance->Open();
    h.step();
    auto* label = DailyGiftPage::Instance->PopUp->find_child("Text_Coins");
    ASSERT_TRUE(label && label->get_component<UpdateCoinCount>());
    // The balance is changed behind the label's back, and a single frame is enough for the text to
    // catch up.
    StaticVariables::set_mi_TotalCoins(4321);
    h.step();
    EXPECT_EQ(label->get_component<eng::Text>()->text, "4321");
}

// ---- rating and sharing ----

TEST_F(MenuRewards, RatingOffersTheStoreForFourOrMoreStarsThroughTheAllowlist) {
    auto page = RatePage::instance.ref();
    ASSERT_TRUE(page && page->FillStars.size() == 5);
    int subscribers_called = 0;
    // The callback list is static and outlives the page. The listener captures a local by
    // reference, so it has to be removed before the test ends.
    const uint64_t sub =
        RatePage::RateSuccessCallBack().add_listener([&] { ++subscribers_called; });
    page->Open();
    // Condenses the page into one text, such as "***.. thanks" for three lit stars with the
    // thank-you button, so one comparison covers stars and buttons together.
    auto shown = [&] {
        std::string s;
        for (auto& f : page->FillStars) s += f->active_self() ? '*' : '.';
        return s + (page->RateBtn->active_self() ? " rate" : "") +
               (page->ThankYouBtn->active_self() ? " thanks" : "");
    };
    page->StarClick(3);
    EXPECT_EQ(shown(), "***.. thanks");
    page->StarClick(4);
    EXPECT_EQ(shown(), "****. rate");
    page->StarClick(5);
    // A lower choice after a higher one leaves the five stars lit, but the button follows the
    // latest click and falls back to thanks.
    page->StarClick(2);
    EXPECT_EQ(shown(), "***** thanks");

    page->StarClick(5);
    // Opened addresses are counted from here, so entries already in the list do not disturb the
    // check.
    const size_t opened = eng::Application::opened_urls().size();
    page->RateClick();
    EXPECT_EQ(eng::Prefs::get_string("IsRated"), "true");
    EXPECT_EQ(subscribers_called, 1);
    EXPECT_FALSE(page->IsOpened());
    ASSERT_EQ(eng::Application::opened_urls().size(), opened + 1);
    EXPECT_EQ(eng::Application::last_opened_url(), eng::Application::store_url());
    EXPECT_EQ(eng::Application::store_url().rfind("market://details?id=", 0), 0u);

    page->Open();
    page->StarClick(1);
    page->ThankYouClick();  // thanks: no store
    EXPECT_EQ(eng::Application::opened_urls().size(), opened + 1);
    // Thanking counts as rating too: listeners are told on both ways out, and only the store visit
    // differs.
    EXPECT_EQ(subscribers_called, 2);
    RatePage::RateSuccessCallBack().remove_listener(sub);
}

TEST_F(MenuRewards, RateButtonGreysOutOnRatingAndStartsGreyOnceRated) {
    h.run_for(0.3f);  // the main menu page is up
    auto rate = eng::find_objects_of_type<RateBtnHandler>(true);
    ASSERT_EQ(rate.size(), 1u);
    auto* button = rate[0]->get_component<eng::Button>();
    ASSERT_TRUE(rate[0]->game_object().active_in_hierarchy());
    ASSERT_TRUE(rate[0]->started());
    EXPECT_TRUE(button->interactable);
    button->on_click.invoke();
    ASSERT_TRUE(RatePage::instance->IsOpened());
    RatePage::instance->StarClick(2);
    RatePage::instance->ThankYouClick();
    // No frame has passed since the thank-you click, so the button has to react to the rating at
    // once and not on a later update.
    EXPECT_FALSE(button->interactable);

    open_menu();  // a screen opened after rating
    h.run_for(0.3f);
    auto* again = eng::find_objects_of_type<RateBtnHandler>(true)[0]->get_component<eng::Button>();
    // No star is clicked after the reload, so the grey state must come from what the first rating
    // stored.
    EXPECT_FALSE(again->interactable);
}

TEST_F(MenuRewards, SharingPassesTheGameLinkOnAndMarksTheShare) {
    // The test goes straight to the menu and never loads the scene that normally brings this
    // service, so it is added by hand before sharing.
    h.create("Share")->add_component<NativeShareHandler>();  // the first scene's share service
    auto page = SharePage::instance.ref();
    ASSERT_TRUE(page);
    page->Open();
    ASSERT_TRUE(page->IsOpened());
    page->ShareClick();
    EXPECT_EQ(eng::Prefs::get_string("IsFBShared"), "true");
    EXPECT_EQ(eng::sdk::share().shared_count(), 1);
    // The shared text has to contain the application's identifier; the rest of its wording is free
    // to change.
    EXPECT_NE(eng::sdk::share().last_shared().find(eng::Application::identifier()),
              std::string::npos);
    EXPECT_FALSE(page->IsOpened());

    // The update offer opens the same store page and stays up.
    auto update = UpdatePopHandler::Instance.ref();
    ASSERT_TRUE(update && update->PopUp);
    update->Open();
    update->UpdateClick();
    EXPECT_EQ(eng::Application::last_opened_url(), eng::Application::store_url());
    EXPECT_TRUE(update->PopUp->active_self());
}

}  // namespace reward_pages_tests
