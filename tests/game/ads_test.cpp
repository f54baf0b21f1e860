// The ad layer with the two stand-in networks: the runner's decisions from configuration
// documents served over loopback, the controller's fall-back and its bound, the rewarded-video
// callback contract, coin credits and the app-open expiry.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/net/http.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/ad_house.h"
#include "engine/sdk/ad_object_network.h"
#include "engine/sdk/ad_slot_network.h"
#include "engine/sdk/analytics.h"
#include "game/ads/AdController.h"
#include "game/ads/AdManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/CallbacksController.h"
#include "game/ads/PublisherLinks.h"
#include "game/ads/SocialBtnsController.h"
#include "game/config/XMLReader.h"
#include "game/services/FirebaseController.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"
#include "support/loopback_server.h"

using game::Actiontype;
using game::AdController;
using game::AdManager;
using game::PageType;

namespace {

// Attributes of the served common document that a test changes; the rest are fixed.
struct Doc {
    // Lists are underscore-separated and read by position. In pages the first entry is the launch
    // advert and the fifth the level win; in banner_pages the first is the menu, the second level
    // selection and the seventh pause. The 500 for rate and share keeps those pop-ups away from
    // the low levels the tests play.
    std::string addelay = "20", start_lvl = "0", rotation = "1_2", reward_rotation = "1_2",
                banner_rotation = "1_2", priority = "1_1_1", pages = "0_0_0_0_1_1_0_0_0",
                banner_pages = "0_0_0_0_0_0_1_0_0_0", rate = "500", share = "500", ad_break = "0",
                menu_ad = "0", extra;
    // Values are spliced in unescaped, so a test must not put quotes or markup in them. The
    // exception is `extra`, which lands inside the PopUpLvls element and therefore has to be whole
    // name="value" pairs.
    std::string xml() const {
        return R"(<?xml version="1.0"?><GameData>)"
               R"(<Addelay Addelay=")" +
               addelay + R"(" AdStartLvl=")" + start_lvl +
               R"("/>)"
               R"(<Version Version="1.0.0"/>)"
               R"(<PopUpLvls RateInLvls=")" +
               rate + R"(" ShareInLvls=")" + share + R"(" )" + extra +
               R"(/>)"
               R"(<AdType RotationType=")" +
               rotation + R"(" RotationRewardType=")" + reward_rotation +
               R"(" RotationBannerType=")" + banner_rotation + R"(" AdPriority=")" + priority +
               R"("/>)"
               R"(<AdIn pages=")" +
               pages + R"(" BannerAdPages=")" + banner_pages + R"(" RwdAdBreak=")" + ad_break +
               R"(" AdsOn="1" MenuAdOn=")" + menu_ad +
               R"("/>)"
               R"(<Debug IsOn="0"/></GameData>)";
    }
};

// A page that records how often the runner opened it.
struct RecordingPage : game::AdPopUpPage {
    // The kind goes to the base class, and Open is reduced to a counter, so a test can tell "asked
    // for once" from "asked for twice" without any page being built.
    explicit RecordingPage(game::AdPopUp k) : AdPopUpPage(k) {}
    int opened = 0;
    void Open(double) override { ++opened; }
};
// Components are added by type with no constructor arguments, so the page kind has to be part of
// the type.
template <game::AdPopUp K>
struct PageOf : RecordingPage {
    PageOf() : RecordingPage(K) {}
};
// An overlay that knows whether it is open.
struct AdBreakOverlay : game::AdPopUpPage {
    AdBreakOverlay() : AdPopUpPage(game::AdPopUp::AdBreak) {}
    // Kept apart from the counter because the ad-break test needs the present state: open while
    // the video loads, closed after the result.
    bool open = false;
    int opened = 0;
    void Open(double) override {
        open = true;
        ++opened;
    }
    void Close() override { open = false; }
    bool IsOpened() const override { return open; }
};

// The first scene's services object with both stand-in networks in `mode`, reading `doc`.
struct AdWorld {
    // The order matters: the document is on the server and the mode is in the settings before the
    // harness starts the engine, and the addresses are set before the components wake. `server`
    // must outlive this object, which holds no copy of it.
    AdWorld(eng::test::LoopbackServer& server, const Doc& doc, const std::string& mode = "house") {
        server.set("/GameData.xml", doc.xml());
        eng::EngineConfig cfg;
        cfg.settings[game::run_settings::Ads] = mode;
        h = std::make_unique<eng::test::Harness>(cfg);
        // The online override outlives a world, and the level-end test leaves it at false, so each
        // new world sets it again.
        eng::Http::force_online(true);
        // Static state also outlives a world, and several tests build a fresh one on each turn of
        // a loop, which has to count as a new run.
        game::StaticVariables::ResetRunOnly();
        // Both scenes are empty. "Other" exists so that a test can leave the asking scene while a
        // video plays.
        h->engine().scenes().register_scene("Menu", 1, [](eng::Scene&) {});
        h->engine().scenes().register_scene("Other", 2, [](eng::Scene&) {});
        eng::GameObject* obj = nullptr;
        {
            // The batch holds back Awake until the closing brace. Without it the ad manager would
            // wake before the loopback addresses below are assigned.
            eng::ConstructionBatch batch;
            obj = h->create("services");
            ads = obj->add_component<AdManager>();
            ads->AllCommonUrl = server.url("/GameData.xml");
            // No document is set on the server under this path, so the menu promotion gets nothing
            // from the network and the test that needs a picture supplies one itself.
            ads->M_Ad_Configs->MenuAdUrl = server.url("/none.xml");
            ads->IsShowLaunchAppOpenAdFirstTime = false;
            reader = obj->add_component<game::XMLReader>();
            obj->add_component<game::FirebaseController>();
            ctl = obj->add_component<AdController>();
            obj->add_component<game::CallbacksController>();
        }
        // Awake has run: the menu load is not under test, the test scene stays.
        ads->IsMenuLoaded = true;
        // The services must survive the load of "Other", or the running video and the runner would
        // go away with the first scene.
        eng::Scenes::keep_across_loads(obj);
    }
    // Steps until `done` (real time passes too, for the loopback fetch and the analytics check).
    bool wait(const std::function<bool()>& done, int frames = 3000) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // bound is 3000 frames with at least 200 microseconds of sleep each, so a fetch gets 0.6 s
        // of real time or more before the wait gives up.
        for (int i = 0; i < frames && !done(); ++i) {
            h->step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Asked once more so that a condition that came true in the last allowed frame still
        // counts.
        return done();
    }
    // Returns void because ASSERT_TRUE needs it; a failure leaves this helper, not the calling
    // test. Both conditions are needed: the configuration drives the runner's choices, and the
    // event counts depend on analytics being up.
    void ready() {
        ASSERT_TRUE(wait([&] {
            return reader->IsXmlDataLoaded &&
                   game::FirebaseController::Instance->IsFirebaseInitialized;
        })) << reader->ReadError;
    }
    void seconds(float s) { h->run_for(s); }
    // Compares the whole name, so events that merely share a prefix are not added in.
    int events(const std::string& name) const {
        int n = 0;
        for (auto& e : eng::sdk::analytics().events()) n += e.name == name;
        return n;
    }
    eng::sdk::AdHouse& house() { return eng::sdk::ad_house(); }
    // Counts interstitials and app-open pages alike, so a test that needs to know which one
    // appeared checks page_kind as well.
    int shown() { return house().tally().full_screen_shown; }

    // A pointer because the configuration has to be filled in before the harness is made. The raw
    // pointers below belong to the services object inside it and are valid no longer than it is.
    std::unique_ptr<eng::test::Harness> h;
    AdManager* ads = nullptr;
    game::XMLReader* reader = nullptr;
    AdController* ctl = nullptr;
};

// The server sits in the fixture so that it outlives the worlds, which are locals of the test
// bodies.
class Ads : public ::testing::Test {
protected:
    eng::test::LoopbackServer server;
};

}  // namespace

// The number after slow: is in milliseconds, so 2500 becomes 2.5 s, and modes without it load in
// 0.5 s. Parts can be joined with a comma, but an empty part, as in "house,", is refused like an
// unknown word.
TEST(AdMode, ParsesEachModeAndRefusesOthers) {
    struct Case {
        const char* text;
        bool ok, first_fills, second_fills;
        float seconds;
    } cases[] = {
        {"house", true, true, true, 0.5f},
        {"off", true, false, false, 0.5f},
        {"fail:1", true, false, true, 0.5f},
        {"fail:2", true, true, false, 0.5f},
        {"slow:2500", true, true, true, 2.5f},
        {"fail:1,slow:100", true, false, true, 0.1f},
        {"fail:3", false, true, true, 0},
        {"slow:-5", false, true, true, 0},
        {"slow:", false, true, true, 0},
        {"loud", false, true, true, 0},
        {"", false, true, true, 0},
        {"house,", false, true, true, 0},
    };
    eng::test::Harness h;
    for (const auto& c : cases) {
        eng::sdk::AdMode m;
        std::string err = eng::sdk::parse_ad_mode(c.text, m);
        EXPECT_EQ(err.empty(), c.ok) << c.text << ": " << err;
        // For a refused text just the error is checked; the remaining columns of those rows are
        // fillers.
        if (!c.ok) continue;
        EXPECT_EQ(m.network[0].fills, c.first_fills) << c.text;
        EXPECT_EQ(m.network[1].fills, c.second_fills) << c.text;
        EXPECT_FLOAT_EQ(m.network[0].load_seconds, c.seconds) << c.text;
    }
}

// Walks one run through the two gates a level-end advert has to pass: the start level, then the
// pause since the last one shown. With a delay of 30, the win about 4 s after the first advert is
// held back and the one some 30 s later is not.
TEST_F(Ads, InterstitialFromTheConfiguredLevelAndPacedByTheDelay) {
    Doc doc;
    doc.addelay = "30";
    doc.start_lvl = "2";
    doc.pages = "0_0_0_0_1_0_0_0_0";  // level win only
    AdWorld w(server, doc);
    w.ready();
    EXPECT_EQ(w.ads->M_Ad_Configs->AdStartFromlvl, 2);

    // Level 1: pre-loaded one level early, but not shown below the start level.
    w.ads->RunActions(PageType::InGame, 1, 0);
    // A second is enough for the 0.5 s load of house mode, so the missing advert below comes from
    // the level and not from a slow network.
    w.seconds(1);
    EXPECT_TRUE(w.ctl->IsAdmoInterstitalAvailable());
    w.ads->RunActions(Actiontype::Lvl_Win, 1, 0);
    w.seconds(0.1f);
    EXPECT_EQ(w.shown(), 0);
    // A loss shows nothing: only the win is configured.
    w.ads->RunActions(PageType::InGame, 2, 0);
    w.ads->RunActions(Actiontype::Lvl_Fail, 2, 0);
    w.seconds(0.1f);
    EXPECT_EQ(w.shown(), 0);

    // Level 2: the first win shows at once (pacing starts at -AdDelay).
    w.ads->RunActions(Actiontype::Lvl_Win, 2, 0);
    w.seconds(0.1f);
    EXPECT_EQ(w.shown(), 1);
    EXPECT_TRUE(w.house().page_showing());
    EXPECT_EQ(w.events("Admob_INT_ShowCall"), 1);
    EXPECT_FALSE(w.house().close_offered());  // the close button comes after a few seconds
    w.seconds(3.1f);
    // The page has to be closed here, otherwise the later checks would run underneath it.
    ASSERT_TRUE(w.house().press_close());
    EXPECT_FALSE(w.house().page_showing());

    // Another win well inside 30 s of game time: none, even with an advert loaded.
    w.ads->RunActions(PageType::InGame, 3, 0);
    // The first advert was used up by the show, so entering level 3 must have time to load
    // another; that leaves the delay as the sole reason for showing none.
    w.seconds(1);
    w.ads->RunActions(Actiontype::Lvl_Win, 3, 0);
    w.seconds(0.1f);
    EXPECT_EQ(w.shown(), 1);
    // Once the delay has passed, the next win shows again.
    w.seconds(30);
    w.ads->RunActions(Actiontype::Lvl_Win, 4, 0);
    w.seconds(0.1f);
    EXPECT_EQ(w.shown(), 2);
}

// Goes back and forth between pages with and without a banner, so that hiding is tested as much as
// showing, and ends on level selection a second time to show that a hidden banner returns.
TEST_F(Ads, BannerOnlyOnTheConfiguredPages) {
    Doc doc;
    doc.banner_pages = "0_1_0_0_0_0_1_0_0_0";  // level selection and pause
    AdWorld w(server, doc);
    w.ready();
    struct Step {
        PageType page;
        bool banner;
    } steps[] = {{PageType::Menu, false},   {PageType::LvlSelection, true},
                 {PageType::InGame, false}, {PageType::Pause, true},
                 {PageType::LCPage, false}, {PageType::LvlSelection, true}};
    for (const auto& s : steps) {
        w.ads->RunActions(s.page, 1, 0);
        w.seconds(1.0f);  // a first banner loads, then the runner shows it for the page
        // Either network may supply the banner, since the test is about the page and not about the
        // rotation.
        const bool any = w.house().banner_showing(0) || w.house().banner_showing(1);
        EXPECT_EQ(any, s.banner) << "page " << int(s.page);
    }
    // Three of the six steps are configured pages, each reached from a page without a banner,
    // which makes three separate shows at least.
    EXPECT_GE(w.house().tally().banners_shown, 3);
}

// Three rounds of load, ask and close. The delay of 0 rules out pacing as the reason rounds two
// and three show nothing; what stops them is the action having been switched off after its first
// use.
TEST_F(Ads, LaunchAdvertShowsOncePerRun) {
    Doc doc;
    doc.addelay = "0";
    doc.pages = "1_0_0_0_1_1_0_0_0";
    AdWorld w(server, doc);
    w.ready();
    for (int i = 0; i < 3; ++i) {
        w.ads->RequestAd();
        w.seconds(1);
        w.ads->RunActions(Actiontype::Launch_Ad, 1, 0);
        w.seconds(4.2f);
        // The result is ignored on purpose: in the later rounds there is no page to close.
        w.house().press_close();
    }
    EXPECT_EQ(w.shown(), 1);
    EXPECT_FALSE(w.ads->M_Ad_Configs->IsActionActive(Actiontype::Launch_Ad));
}

// In these lists 1 is Admob and 2 is IronSource; other numbers are dropped without leaving a gap.
// So "2_7_1" gives two entries and "3" gives none, while a repeated number is kept and "1_1_2" has
// three.
TEST_F(Ads, RotationListsBuildThePreferenceOrders) {
    Doc doc;
    doc.rotation = "1_1_2";
    doc.reward_rotation = "2_7_1";
    doc.banner_rotation = "3";
    AdWorld w(server, doc);
    w.ready();
    using game::AdType;
    EXPECT_EQ(w.ctl->Interstital_Pref_Order,
              (std::vector<AdType>{AdType::Admob, AdType::Admob, AdType::IronSource}));
    EXPECT_EQ(w.ctl->possibleInterstitialRequestTypeCount, 3);
    EXPECT_EQ(w.ctl->Rewarded_Pref_Order, (std::vector<AdType>{AdType::IronSource, AdType::Admob}));
    EXPECT_EQ(w.ctl->possibleBannerRequestTypeCount, 0);
    EXPECT_EQ(w.ads->AdIndexAtRAdsList, 0);
}

// The position is read after each show. With "1_1_1" it stays at 0; with "0_0_0" it moves on
// through the two-entry list and wraps, giving 1, 0, 1.
TEST_F(Ads, PriorityOneStartsFromTheFirstNetworkOtherwiseTheListIsUsedInTurn) {
    for (const char* priority : {"1_1_1", "0_0_0"}) {
        Doc doc;
        doc.priority = priority;
        // No pacing, because the three shows follow each other without any time passing.
        doc.addelay = "0";
        AdWorld w(server, doc);
        w.ready();
        std::vector<int> positions;
        for (int i = 0; i < 3; ++i) {
            w.ads->ShowAd();
            positions.push_back(w.ads->AdIndexAtRAdsList);
        }
        const bool fixed = std::string(priority) == "1_1_1";
        // A fresh world per priority starts both sequences from position 0.
        const std::vector<int> expected =
            fixed ? std::vector<int>{0, 0, 0} : std::vector<int>{1, 0, 1};
        EXPECT_EQ(positions, expected) << priority;
    }
}

// Each failed load asks the next entry of the list until as many requests have been made as the
// list has entries. For "1_1_2" the lookup of the failed network finds position 0 each time, so
// position 1 is asked again and all three requests go to Admob.
TEST_F(Ads, AFailingFirstNetworkFallsBackToTheSecondAndTheLoopIsBounded) {
    struct Case {
        const char* mode;
        const char* rotation;
        // Counted by network, not by order of asking: the first number is Admob's and the second
        // IronSource's, even in the "2_1" row where IronSource is asked first.
        int first_requests, second_requests;
        bool shown;
    } cases[] = {
        {"fail:1", "1_2", 1, 1, true},  // first fails, second fills and shows
        {"off", "1_2", 1, 1, false},    // both fail: the loop ends after two requests
        {"off", "1_1_2", 3, 0, false},  // always the entry after the first occurrence
        {"fail:2", "2_1", 1, 1, true},  // the other way round
    };
    for (const auto& c : cases) {
        Doc doc;
        doc.rotation = c.rotation;
        doc.addelay = "0";
        AdWorld w(server, doc, c.mode);
        w.ready();
        w.ads->RunActions(PageType::InGame, 1, 0);
        // The longest row makes three loads of 0.5 s one after another, so 5 s leaves room to see
        // that no fourth request follows.
        w.seconds(5);  // every load of the loop has answered
        EXPECT_EQ(w.events("Admob_INT_Request"), c.first_requests) << c.mode << " " << c.rotation;
        EXPECT_EQ(w.events("Ironsource_INT_Request"), c.second_requests)
            << c.mode << " " << c.rotation;
        // The controller's own counter has to agree with the requests seen in analytics, since it
        // is what bounds the loop.
        EXPECT_EQ(w.ctl->RequestInterstitialLoopCheckCount, c.first_requests + c.second_requests);
        w.ads->RunActions(Actiontype::Lvl_Win, 1, 0);
        w.seconds(0.1f);
        EXPECT_EQ(w.shown(), c.shown ? 1 : 0) << c.mode << " " << c.rotation;
        if (std::string(c.mode) == "fail:1") {
            EXPECT_EQ(w.events("Ironsource_INT_ShowPossible"), 1);  // found by show-any
        }
    }
}

// The rows cover both networks and three endings. The callback must run in all of them, with true
// just for a finished countdown, so a caller waiting for an answer is not left hanging when there
// is no video.
TEST_F(Ads, RewardedCallbackRunsOnceWithWhetherTheCountdownCompleted) {
    enum class End { Complete, CloseEarly, NoFill };
    struct Case {
        const char* mode;
        const char* rotation;
        End end;
        bool expected;
    } cases[] = {
        {"house", "1_2", End::Complete, true}, {"house", "1_2", End::CloseEarly, false},
        {"house", "2", End::Complete, true},   {"house", "2", End::CloseEarly, false},
        {"off", "1_2", End::NoFill, false},    {"fail:1", "1_2", End::Complete, true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.mode) + " " + c.rotation;
        Doc doc;
        doc.reward_rotation = c.rotation;
        AdWorld w(server, doc, c.mode);
        w.ready();
        w.ads->RunActions(PageType::InGame, 1, 0);  // the first rewarded pre-load of the run
        w.seconds(3);
        // A list rather than a flag, so that a second call would show up as a second entry.
        std::vector<bool> answers;
        w.ads->ShowRewardVideoWithCallback([&](bool r) { answers.push_back(r); });
        w.h->step(2);
        if (c.end == End::NoFill) {
            EXPECT_EQ(w.ads->LastToast, "Reward Ad not available at this time") << what;
            EXPECT_FALSE(w.house().page_showing()) << what;
        } else {
            ASSERT_TRUE(w.house().page_showing()) << what;
            // The video has to go on while scaled time stands still, so its countdown cannot
            // depend on the time scale.
            EXPECT_EQ(eng::Time::time_scale(), 0.0f) << what;  // the game waits for the video
            if (c.end == End::CloseEarly) {
                w.seconds(1);
                ASSERT_TRUE(w.house().press_close()) << what;
            } else {
                // Nobody presses close in this branch: the countdown ends within 5.5 s and the
                // page goes by itself.
                w.seconds(5.5f);
            }
        }
        w.h->step(3);
        ASSERT_EQ(answers.size(), 1u) << what;
        EXPECT_EQ(answers[0], c.expected) << what;
        // Also checked when no video was found, since the game must not stay frozen after any of
        // the endings.
        EXPECT_EQ(eng::Time::time_scale(), 1.0f) << what;
        EXPECT_EQ(w.house().tally().rewards_earned, c.expected ? 1 : 0) << what;

        // A late or second close hands nothing more to anyone.
        w.ctl->IsRewardedAdFinished = true;
        // Imitates a stray close by setting the finished flag and calling the handler directly,
        // with true even where the answer was false. The count stays at 1 because the callback is
        // given up once it has been called.
        w.ads->VideoWatchedSuccessfully(true);
        w.seconds(1);
        EXPECT_EQ(answers.size(), 1u) << what;
    }
}

// A callback may capture objects of the scene that asked, so it must not run after that scene has
// been unloaded.
TEST_F(Ads, RewardedCallbackIsDroppedWhenTheAskingSceneIsGone) {
    AdWorld w(server, Doc{});
    w.ready();
    w.ads->RunActions(PageType::InGame, 1, 0);
    w.seconds(3);
    int calls = 0;
    w.ads->ShowRewardVideoWithCallback([&](bool) { ++calls; });
    w.h->step(2);
    ASSERT_TRUE(w.house().page_showing());
    eng::Scenes::load("Other");  // the asking screen goes away while the video plays
    w.h->step(2);
    w.seconds(6);
    EXPECT_FALSE(w.house().page_showing());
    EXPECT_EQ(calls, 0);
    // Time has to run again even though nobody is answered, or the new scene would start frozen.
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
}

TEST_F(Ads, ANewRequestReplacesTheWaitingCallback) {
    AdWorld w(server, Doc{});
    w.ready();
    w.ads->RunActions(PageType::InGame, 1, 0);
    w.seconds(3);
    std::vector<int> calls;
    // The number pushed tells who was called: 1 for the first caller, 2 or -2 for the second with
    // or without a reward.
    w.ads->ShowRewardVideoWithCallback([&](bool) { calls.push_back(1); });
    w.h->step(2);
    // Asked again while the first video is on screen: the first caller is never answered, and
    // the second does not get the first video's result.
    w.ads->ShowRewardVideoWithCallback([&](bool r) { calls.push_back(r ? 2 : -2); });
    w.seconds(6);
    w.h->step(3);
    // One entry of -2 rules out the other outcomes: a 1 would mean the replaced caller was still
    // answered, a 2 that the first video's reward went to the wrong request.
    EXPECT_EQ(calls, (std::vector<int>{-2}));  // answered "no video" for the second request
}

TEST_F(Ads, SocialPagesCreditTheirCoinsTwoSecondsLaterAndOnce) {
    AdWorld w(server, Doc{});
    w.ready();
    // Chosen so that the two credits straddle the limit: 60 fits and leaves 40 of room, then 70
    // would overflow by 30.
    game::StaticVariables::set_mi_TotalCoins(INT_MAX - 100);
    w.ads->FBLike(60);
    w.seconds(1);
    w.ads->TwitterFollow(70);
    // Now 2.05 s after the first page and 1.05 s after the second, so one credit is due and the
    // other is not. Each page keeps its own timer.
    w.seconds(1.05f);
    EXPECT_EQ(game::StaticVariables::mi_TotalCoins(), INT_MAX - 40);  // the first only
    w.seconds(1.05f);
    EXPECT_EQ(game::StaticVariables::mi_TotalCoins(), INT_MAX);  // saturated, not wrapped
    // A reward of zero still opens the page and marks it as used.
    w.ads->InstagramFollow(0);
    w.seconds(3);
    EXPECT_EQ(eng::Prefs::get_string("InstagramUsed", "false"), "true");
    EXPECT_EQ(eng::Application::last_opened_url(), game::PublisherLinks::InstagramPage());

    // The panel offers the one page not used yet, and nothing once all four are.
    auto* panel_obj = w.h->create("social");
    auto* panel = panel_obj->add_component<game::SocialBtnsController>();
    // The panel is put together by hand, so its four buttons must be assigned before Open decides
    // which to show.
    for (auto* b :
         {&panel->FacebookBtn, &panel->YoutubeBtn, &panel->TwitterBtn, &panel->InstagramBtn})
        *b = w.h->create("btn", &panel_obj->transform());
    panel->Open();
    EXPECT_TRUE(panel->YoutubeBtn->active_self());
    EXPECT_FALSE(panel->FacebookBtn->active_self());
    // Using the last page must refresh the panel at once: the buttons are checked without another
    // Open.
    panel->OnYoutube();
    EXPECT_FALSE(panel->IsFoundPossibility);
    for (auto* b :
         {&panel->FacebookBtn, &panel->YoutubeBtn, &panel->TwitterBtn, &panel->InstagramBtn})
        EXPECT_FALSE((*b)->active_self());
}

// The level has to match exactly. Going through 1, 3, 4 and 5 opens rate at 3, share at 4 and the
// gift at 5, once each, and nothing at 1.
TEST_F(Ads, LevelEndPopUpsFollowTheConfiguredLevels) {
    Doc doc;
    doc.rate = "3";
    doc.share = "4";
    doc.extra = R"(GiftInLvls="5" GiftCoins="100")";
    AdWorld w(server, doc);
    w.ready();
    using game::AdPopUp;
    auto* rate = w.h->create("rate")->add_component<PageOf<AdPopUp::RatePage>>();
    auto* share = w.h->create("share")->add_component<PageOf<AdPopUp::SharePage>>();
    auto* gift = w.h->create("gift")->add_component<PageOf<AdPopUp::GiftBox>>();
    for (int level : {1, 3, 4, 5}) w.ads->RunActions(PageType::LCPage, level, 0);
    EXPECT_EQ(rate->opened, 1);
    EXPECT_EQ(share->opened, 1);
    EXPECT_EQ(gift->opened, 1);
    eng::Prefs::set_string("IsRated", "true");
    w.ads->RunActions(PageType::LCPage, 3, 0);
    EXPECT_EQ(rate->opened, 1);  // rated already
    eng::Http::force_online(false);
    w.ads->RunActions(PageType::LCPage, 4, 0);
    w.ads->RunActions(PageType::LCPage, 5, 0);
    // Both were opened once in the loop above, so a sum of 2 means the offline visits added none.
    EXPECT_EQ(share->opened + gift->opened, 2);  // offline: none
}

TEST_F(Ads, AppOpenAdvertExpiresAfterFourHours) {
    AdWorld w(server, Doc{});
    w.ready();
    auto app = game::AppOpenAdManager::instance.ref();
    ASSERT_TRUE(app);
    double now = 0;
    // Replaced before LoadAd so that loading and the later age check use the same clock. It reads
    // `now` by reference, so hours pass by assignment and no frames have to be run for them.
    app->Clock = [&] { return now; };
    app->LoadAd();
    w.seconds(1);
    ASSERT_TRUE(app->AdmobAppOpenAd);
    now = 5 * 3600.0;
    eng::sdk::ad_object_network().report_app_state(true);
    w.seconds(0.1f);
    EXPECT_EQ(w.shown(), 0);
    // The clock is put back to 3 h, inside the limit counted from 0, and the same app-state report
    // now brings up a page.
    now = 3 * 3600.0;
    eng::sdk::ad_object_network().report_app_state(true);
    w.seconds(0.1f);
    EXPECT_EQ(w.shown(), 1);
    EXPECT_EQ(w.house().page_kind(), eng::sdk::AdHouse::PageKind::AppOpen);
}

TEST_F(Ads, AdBreakWithNoVideoAnywhereClosesTheOverlayAndAnswersNotRewarded) {
    for (const char* mode : {"off", "house"}) {
        Doc doc;
        doc.ad_break = "1";
        AdWorld w(server, doc, mode);
        w.ready();
        auto* overlay = w.h->create("adbreak")->add_component<AdBreakOverlay>();
        std::vector<bool> answers;
        // No in-game action came first, so nothing is pre-loaded and the request has to go through
        // the overlay.
        w.ads->ShowRewardVideoWithCallback([&](bool r) { answers.push_back(r); });
        EXPECT_TRUE(overlay->open) << mode;  // the video is loaded on demand behind it
        // Long enough for both networks to answer in turn at 0.5 s each, so in "off" mode the
        // failure is final by now.
        w.seconds(2);
        const bool off = std::string(mode) == "off";
        if (off) {
            EXPECT_FALSE(overlay->open);
            EXPECT_EQ(w.ads->LastToast, "Reward Ad not available at this time");
        } else {
            EXPECT_TRUE(w.house().page_showing());  // shown as soon as it loaded
            w.seconds(6);
            EXPECT_FALSE(overlay->open);
        }
        w.h->step(2);
        // Comparing the whole list checks the count as well: one true for "house", one false for
        // "off".
        EXPECT_EQ(answers, std::vector<bool>{!off}) << mode;
    }
}

// Three menu visits per run. Without a launch advert the promotion opens on the first; after one,
// the first visit is skipped and the second opens it. Either way the total is 1 and the third
// visit adds nothing.
TEST_F(Ads, MenuPromotionOpensOnceAndIsSkippedAfterTheLaunchAdvert) {
    for (bool launch_advert : {false, true}) {
        Doc doc;
        doc.menu_ad = "1";
        doc.banner_pages = "1_0_0_0_0_0_0_0_0_0";
        AdWorld w(server, doc);
        w.ready();
        auto* promo = w.h->create("promo")->add_component<PageOf<game::AdPopUp::MenuPromotion>>();
        // An empty bitmap is enough: the promotion needs a picture to be present, and none is
        // served to this world.
        w.ads->MenuAdTexture = std::make_shared<eng::Bitmap>();
        w.ads->IsShownAppOpenAdFirstTime = launch_advert;
        w.ads->RunActions(PageType::Menu, 1, 0);
        w.seconds(1);
        EXPECT_EQ(promo->opened, launch_advert ? 0 : 1);
        EXPECT_FALSE(w.house().banner_showing(0)) << "hidden under the promotion";
        w.ads->RunActions(PageType::Menu, 1, 0);  // the promotion closed, or the next visit
        w.seconds(1);
        EXPECT_EQ(promo->opened, 1);
        w.ads->RunActions(PageType::Menu, 1, 0);
        w.seconds(1);
        EXPECT_EQ(promo->opened, 1) << "once per run";
        // With the promotion used up, the third visit shows the banner that the menu entry in
        // banner_pages asks for.
        EXPECT_TRUE(w.house().banner_showing(0));
    }
}
