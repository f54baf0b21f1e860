// The first scene's small services: consent asked once and remembered, the reminder schedule a
// launch writes, the share link through the allowlist, the toast queue and the one-shot
// full-screen switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/consent.h"
#include "engine/sdk/notifications.h"
#include "engine/sdk/share.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdController.h"
#include "game/ads/AdManager.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/ServicePages.h"
#include "game/services/AdMobUMPHandler.h"
#include "game/services/ConsentPage.h"
#include "game/services/FullScreenController.h"
#include "game/services/NativeShareHandler.h"
#include "game/services/NotificationHandler.h"
#include "game/services/Services.h"
#include "game/services/ToastHandler.h"
#include "game/state/RunSettings.h"
#include "support/harness.h"
#include "support/temp_path.h"

namespace {

using Consent = eng::sdk::Consent;

// One launch of the game on a preference file that outlives it.
struct Launch {
    // The harness opens the preference file at the given path, so two launches with the same path
    // share stored answers. Region and update error are set before the handler is created, and a
    // non-empty error makes the consent update fail with that text.
    explicit Launch(const std::string& prefs, const std::string& region_error = "",
                    bool test_ads = false) {
        eng::EngineConfig cfg;
        cfg.prefs = eng::EngineConfig::PrefsKind::File;
        cfg.prefs_path = prefs;
        h = std::make_unique<eng::test::Harness>(cfg);
        eng::sdk::consent().settings().region = Consent::Geography::EEA;
        eng::sdk::consent().settings().update_error = region_error;
        eng::ConstructionBatch batch;
        auto* obj = h->create("services");
        // The test flag is set on the same object before the consent handler is added, so the
        // handler can find it from its first moment.
        if (test_ads) obj->add_component<game::AdController>()->IsAdMobTest = true;
        ump = obj->add_component<game::AdMobUMPHandler>();
        game::build_service_pages(h->scene());
    }
    game::ConsentPage& Page() { return *game::ConsentPage::Instance; }
    // Held by pointer because the configuration has to be filled in before the harness is built.
    std::unique_ptr<eng::test::Harness> h;
    game::AdMobUMPHandler* ump = nullptr;
};

struct AppServices : ::testing::Test {
    std::string dir = eng::test::unique_temp_dir();
    // Initialised from dir, so it must stay declared after it.
    std::string prefs = dir + "/prefs.sqlite3";
    // The error code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(AppServices, ConsentIsAskedOnceOnTheFirstLaunchAndRemembered) {
    {
        // The inner scope destroys this launch before the second one opens the same file, as when
        // the game is closed and started again.
        Launch first(prefs);
        first.h->step(3);
        ASSERT_TRUE(first.Page().IsOpened());
        EXPECT_EQ(eng::sdk::consent().status(), Consent::Status::Required);
        // Asked again in the same launch: the page is not shown a second time.
        first.ump->start();
        first.h->step(3);
        EXPECT_EQ(eng::sdk::consent().forms_shown(), 1);
        first.Page().Btn_Consent();
        first.h->step(2);
        EXPECT_FALSE(first.Page().IsOpened());
        EXPECT_TRUE(eng::sdk::consent().consented());
        EXPECT_TRUE(eng::sdk::consent().can_request_ads());
    }
    Launch second(prefs);
    second.h->step(5);
    EXPECT_FALSE(second.Page().IsOpened());
    // The form count starts from zero in each launch, so 0 here means that the second launch
    // showed no form, although the first showed one.
    EXPECT_EQ(eng::sdk::consent().forms_shown(), 0);
    EXPECT_EQ(eng::sdk::consent().status(), Consent::Status::Obtained);
    EXPECT_TRUE(eng::sdk::consent().consented());
}

TEST_F(AppServices, ADeclinedConsentIsRememberedTooAndATestLaunchAsksAgain) {
    {
        Launch first(prefs);
        first.h->step(3);
        first.Page().Btn_DoNotConsent();
        first.h->step(2);
        EXPECT_FALSE(eng::sdk::consent().consented());
        // Permission to request ads follows from having an answer, yes or no; consented() tells
        // which of the two it was.
        EXPECT_TRUE(eng::sdk::consent().can_request_ads()) << "an answer is an answer";
    }
    Launch test_launch(prefs, "", /*test_ads=*/true);
    test_launch.h->step(3);
    EXPECT_TRUE(test_launch.Page().IsOpened()) << "test launches forget the stored answer";
}

TEST_F(AppServices, AConsentUpdateErrorShowsNothingAndBlocksNothing) {
    Launch l(prefs, "the consent service cannot be reached");
    l.h->step(5);
    EXPECT_FALSE(l.Page().IsOpened());
    EXPECT_EQ(l.ump->LastError, "the consent service cannot be reached");
    EXPECT_EQ(eng::sdk::consent().forms_shown(), 0);
}

TEST_F(AppServices, TheConsentCardLeavesTheScreenAboveItUsable) {
    Launch l(prefs);
    int clicks = 0;
    {
        eng::ConstructionBatch batch;
        auto* menu = game::kit::canvas(l.h->scene(), "Menu", true);
        game::kit::button(l.h->scene(), &menu->transform(), "Btn_Play", {0.5f, 0.5f}, {0, 200},
                          {400, 120}, "Play", [&clicks] { ++clicks; });
    }
    l.h->step(3);
    ASSERT_TRUE(l.Page().IsOpened());
    // The button sits 200 above the middle of the canvas, so the same offset from the middle of
    // the screen hits it. The consent page is open at this moment, and the click must still get
    // through.
    const eng::Vec2 play{eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f + 200.0f};
    eng::Input::inject_pointer_down(0, play);
    l.h->step();
    eng::Input::inject_pointer_up(0, play);
    l.h->step();
    EXPECT_EQ(clicks, 1);
}

// Reminders: every launch cancels what was scheduled and schedules the coming ones from the
// stored entry on, in order.
TEST_F(AppServices, ALaunchSchedulesTheComingRemindersInOrder) {
    struct Case {
        const char* what;
        // A value of -1 leaves the preference unset, as on a fresh installation.
        int stop, index;
        int expect_first;  // entry of the first reminder, -1: none
    };
    // The tables hold 14 entries. From entry 5 on, 9 reminders remain, the first after 24 * 6 =
    // 144 hours; entry 20 lies past the end and leaves none. The stop mark makes the launch ignore
    // the stored 5 and begin again at 0.
    const Case cases[] = {
        {"fresh installation", -1, -1, 0},
        {"stored entry 5", 0, 5, 5},
        {"stopped, stored entry 5", 1, 5, 0},
        {"stored entry past the tables", 0, 20, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::test::Harness h;
        if (c.stop >= 0) eng::Prefs::set_int("Stopnotification", c.stop);
        if (c.index >= 0) eng::Prefs::set_int("Notificationtimerindex", c.index);
        // A reminder of an earlier launch, which this launch replaces.
        eng::sdk::LocalNotification old;
        // If this reminder survived, the list would be one longer than expected, and its delay of
        // 1 hour fits no entry, as those are multiples of 24.
        old.id = 7;
        old.delay_hours = 1;
        eng::sdk::notifications().send(old);
        // The list is checked without a step in between, so the schedule has to be complete when
        // add_component returns.
        auto* n = h.create("services")->add_component<game::NotificationHandler>();
        const auto& list = eng::sdk::notifications().scheduled();
        // Must leave before the checks below: -1 cast to size_t would wrap to a huge number, and
        // front() on an empty list is undefined.
        if (c.expect_first < 0) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        // In the stopped case this shows that the stored 5 has been written back to 0.
        EXPECT_EQ(eng::Prefs::get_int("Notificationtimerindex", 0), c.expect_first);
        ASSERT_EQ(list.size(), n->AllTimervalueinhrs.size() - size_t(c.expect_first));
        for (size_t k = 0; k < list.size(); ++k) {
            const size_t entry = size_t(c.expect_first) + k;
            EXPECT_EQ(list[k].delay_hours, double(24 * (entry + 1)));
            EXPECT_EQ(list[k].message, " " + n->Allnotificaiontexts[entry]);
        }
        const auto& first = list.front();
        EXPECT_EQ(first.title, eng::Application::product_name());
        EXPECT_EQ(first.ticker, "Ticker");
        EXPECT_EQ(first.large_icon, "app_icon");
        EXPECT_EQ(first.small_icon_color[1], 0.5f);
        EXPECT_TRUE(first.sound && first.vibrate && first.lights);
        EXPECT_GE(first.id, 0);
    }
}

TEST_F(AppServices, TheScheduleIsWrittenBesideThePreferenceFileAndRebuiltEachLaunch) {
    // Each pass destroys its harness at the end, so the file is read below after both launches are
    // over.
    for (int launch = 0; launch < 2; ++launch) {
        eng::EngineConfig cfg;
        cfg.prefs = eng::EngineConfig::PrefsKind::File;
        cfg.prefs_path = prefs;
        eng::test::Harness h(cfg);
        h.create("services")->add_component<game::NotificationHandler>();
        EXPECT_EQ(eng::sdk::notifications().schedule_file(), dir + "/notifications.json");
    }
    std::vector<eng::sdk::LocalNotification> read;
    std::string error;
    ASSERT_TRUE(eng::sdk::Notifications::read_file(dir + "/notifications.json", read, error))
        << error;
    // Adding to the old schedule instead of replacing it would give 28 entries. The delays run
    // from 24 * 1 = 24 to 24 * 14 = 336 hours.
    ASSERT_EQ(read.size(), 14u) << "the second launch replaced the first one's reminders";
    EXPECT_EQ(read.front().delay_hours, 24);
    EXPECT_EQ(read.back().delay_hours, 336);
}

TEST_F(AppServices, AScheduleFileThatIsNotOneIsRefusedWithItsReason) {
    const std::string path = dir + "/notifications.json";
    // Three ways to be wrong: no content at all, valid JSON with an array at the top, and the
    // right outline with an id of the wrong type. The error has to name the file in each case.
    for (const char* body : {"", "[1,2]", R"({"notifications": [{"id": "seven"}]})"}) {
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(body, f);
        std::fclose(f);
        std::vector<eng::sdk::LocalNotification> read;
        std::string error;
        EXPECT_FALSE(eng::sdk::Notifications::read_file(path, read, error)) << body;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST_F(AppServices, ShareCopiesTheStoreLinkWithTheShareText) {
    eng::test::Harness h;
    {
        eng::ConstructionBatch batch;
        h.create("services")->add_component<game::NativeShareHandler>();
        game::build_service_pages(h.scene());
    }
    // The return value is the reason for a failure, so an empty string means that the link was
    // shared.
    EXPECT_EQ(game::NativeShareHandler::Instance->NativeShareLink(), "");
    const std::string url =
        "https://store.example.com/store/apps/details?id=" + eng::Application::identifier();
    EXPECT_EQ(game::NativeShareHandler::Instance->appUrl, url);
    EXPECT_EQ(eng::sdk::share().last_shared(), "All New Exciting Game\n" + url);
    // Where a window has been opened in this process the link also lands on its clipboard.
    EXPECT_EQ(game::ToastHandler::Instance->Current(), eng::sdk::share().on_clipboard()
                                                           ? "Link copied to the clipboard"
                                                           : "Link ready to share");
}

TEST_F(AppServices, AStoreHostSettingThatIsNotAHostSharesNothing) {
    // The hosts cover a path and query smuggled into the name, a space, shell characters, an empty
    // name and a leading hyphen. Each must give a reason and leave the share count at 0.
    for (const char* host : {"evil.example/x?y=", "a b", "$(reboot)", "", "-x"}) {
        SCOPED_TRACE(host);
        eng::EngineConfig cfg;
        cfg.settings[game::run_settings::StoreHost] = host;
        eng::test::Harness h(cfg);
        auto* share = h.create("services")->add_component<game::NativeShareHandler>();
        EXPECT_NE(share->NativeShareLink(), "");
        EXPECT_EQ(eng::sdk::share().shared_count(), 0);
    }
}

TEST_F(AppServices, SharedTextPassesOnlyHttpsAndStoreAddresses) {
    struct Case {
        const char* text;
        bool ok;
    };
    // One accepted https link and one market link stand against other schemes, an https prefix
    // with no host, a control character and empty text. The escape \x01 ends before "lines"
    // because l is not a hexadecimal digit.
    const Case cases[] = {
        {"All New Exciting Game\nhttps://store.example.com/store/apps/details?id=x", true},
        {"Play it: market://details?id=x", true},
        {"see http://plain.example/x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://files.example/x", false},
        {"https://", false},
        {"two\x01lines", false},
        {"", false},
    };
    eng::test::Harness h;
    // check_text returns the reason for refusing, so an empty result means accepted and is
    // compared directly with ok.
    for (const Case& c : cases)
        EXPECT_EQ(eng::sdk::Share::check_text(c.text).empty(), c.ok) << c.text;
}

// Toasts: the latest message replaces the one on screen and starts from its own fade-in.
struct Toasts : ::testing::Test {
    eng::test::Harness h;
    // The ad manager and the pages are created in one batch, with the menu already marked as
    // loaded, before a test takes its first step.
    void SetUp() override {
        eng::ConstructionBatch batch;
        h.create("services")->add_component<game::AdManager>()->IsMenuLoaded = true;
        game::build_service_pages(h.scene());
    }
    game::ToastHandler& T() { return *game::ToastHandler::Instance; }
    // The length of one whole show: fade in, hold, fade out.
    float Total() { return 2 * T().FadeTime + T().HoldTime; }
};

TEST_F(Toasts, ANewMessageReplacesTheShownOneAndStartsOverSameTextOrNot) {
    struct Case {
        const char* first;
        const char* second;
    };
    // The second pair repeats the same text, so a toast that restarted only when its text changed
    // would fail here.
    const Case cases[] = {{"first", "second"}, {"Locked Level", "Locked Level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        h.step();
        game::services::Toast(c.first);
        h.run_for(T().FadeTime + T().HoldTime * 0.5f);  // fully shown, half way through
        EXPECT_NEAR(T().Alpha(), 1.0f, 1e-4f);
        game::services::Toast(c.second);
        EXPECT_EQ(T().Current(), c.second);
        EXPECT_EQ(T().ToastTxt->text, c.second);
        h.step();
        EXPECT_LT(T().Alpha(), 0.5f) << "the new toast fades in from the start";
        // It stays for its whole show from the moment it was asked for, not the first's rest.
        h.run_for(Total() - T().FadeTime);
        EXPECT_TRUE(T().IsShowing());
        EXPECT_EQ(T().ToastTxt->text, c.second);
        h.run_for(T().FadeTime + 0.1f);
        EXPECT_FALSE(T().IsShowing());
        EXPECT_FALSE(T().Toast->active_self());
        EXPECT_EQ(T().Current(), c.second) << "nothing was waiting behind it";
    }
}

TEST_F(Toasts, ToastsRunWhilePaused) {
    h.step();
    eng::Time::set_time_scale(0);
    // Five equal requests must take the time of one. Queued one after another they would need five
    // times Total() and still be showing after the wait below.
    for (int i = 0; i < 5; ++i) game::AdManager::instance->ShowToast("Reward Ad not available");
    EXPECT_EQ(game::AdManager::instance->LastToast, "Reward Ad not available");
    EXPECT_TRUE(T().IsShowing());
    h.run_for(Total() + 0.1f);
    EXPECT_FALSE(T().IsShowing()) << "real time moves toasts on at time scale 0";
}

TEST_F(AppServices, FullScreenIsForcedOnceAtTheFirstLaunch) {
    eng::test::Harness h;
    // Starting from full screen makes the first check meaningful: the component has to switch the
    // mode off at once, then on again within the 1.1 seconds that follow.
    eng::Application::set_full_screen(true);
    h.create("services")->add_component<game::FullScreenController>();
    EXPECT_FALSE(eng::Application::full_screen());
    h.run_for(1.1f);
    EXPECT_TRUE(eng::Application::full_screen());
    EXPECT_EQ(eng::Prefs::get_int("EnableFullScreen", 0), 1);
    // A second launch on the same store leaves the mode alone.
    eng::Application::set_full_screen(false);
    // A new component on the same preferences plays the second launch. The mode is off beforehand,
    // so a repeated switch would show up within 1.5 seconds, longer than the first one needed.
    h.create("again")->add_component<game::FullScreenController>();
    h.run_for(1.5f);
    EXPECT_FALSE(eng::Application::full_screen());
}

}  // namespace
