/*
 * Drives the analytics service end to end: a controller component begins a dependency check, level
 * reporter calls become named events, and the tests read those back from the service and from a
 * file with one JSON object per line. The fixture sets the file path, then start_services has to
 * run before wait_ready, because an event logged before the result is taken up is lost.
 * Completions and failures are kept in preference strings with one character per level, so the
 * name a call produces depends on the calls before it.
 */
#include "engine/sdk/analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/prefs/prefs.h"
#include "game/services/FirebaseAnalytics_Orvo.h"
#include "game/services/FirebaseController.h"
#include "support/harness.h"
#include "support/temp_path.h"

using game::FirebaseAnalytics_Orvo;
using game::FirebaseController;

namespace {

class Analytics : public ::testing::Test {
protected:
    // The member h is constructed before this body runs, so the path reaches the service after the
    // harness exists and before a component starts. Removing a file that does not exist is
    // harmless.
    Analytics() {
        path = eng::test::unique_temp_dir() + "/events.jsonl";
        std::remove(path.c_str());
        eng::sdk::analytics().settings().events_path = path;
    }
    // The start origin is static and outlives the fixture, so a test that sets it to 1 would
    // otherwise change the start events of the next one.
    ~Analytics() override { FirebaseAnalytics_Orvo::_iStartFrom = 0; }
    void start_services(int delay_ms = 0, eng::sdk::DependencyStatus outcome =
                                              eng::sdk::DependencyStatus::Available) {
        // Delay and outcome must be in place before the step below, which starts the check with
        // them.
        eng::sdk::analytics().settings().check_delay_ms = delay_ms;
        eng::sdk::analytics().settings().outcome = outcome;
        controller = h.create("services")->add_component<FirebaseController>();
        levels = h.create("level")->add_component<FirebaseAnalytics_Orvo>();
        h.step();  // start: the check begins
    }
    // Polls up to 2000 times with a 1 ms sleep, so about two seconds at least, then carries on
    // without an error. The caller has to assert that the service is ready.
    void wait_ready() {
        for (int i = 0; i < 2000 && !eng::sdk::analytics().check_done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        h.step();  // the result is taken up on the main thread
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& e : eng::sdk::analytics().events()) out.push_back(e.name);
        return out;
    }
    // A missing file gives an empty list, while a line that is not complete JSON makes parse throw
    // and the test fail.
    std::vector<nlohmann::json> file_lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    eng::test::Harness h;
    std::string path;
    FirebaseController* controller = nullptr;
    FirebaseAnalytics_Orvo* levels = nullptr;
};

}  // namespace

TEST_F(Analytics, EventsBeforeTheServiceIsReadyAreDroppedNotQueued) {
    start_services(50);
    controller->LogFirebaseEvent("MenuPage", "", "");
    EXPECT_FALSE(controller->IsFirebaseInitialized);
    wait_ready();
    ASSERT_TRUE(controller->IsFirebaseInitialized);
    controller->LogFirebaseEvent("MenuPage_Play", "", "");
    EXPECT_EQ(names(), (std::vector<std::string>{"MenuPage_Play"}));
    auto lines = file_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "MenuPage_Play");
    EXPECT_TRUE(lines[0]["params"].empty());  // the nameless parameter carries nothing
}

TEST_F(Analytics, AnUnavailableServiceStaysOffForTheRun) {
    eng::Log::capture(true);
    eng::Log::clear_captured();
    start_services(0, eng::sdk::DependencyStatus::UnavailableMissing);
    wait_ready();
    h.step(3);
    EXPECT_FALSE(controller->IsFirebaseInitialized);
    EXPECT_TRUE(
        eng::Log::contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    controller->LogFirebaseEvent("MenuPage", "", "");
    EXPECT_TRUE(names().empty());
    eng::Log::capture(false);
}

TEST_F(Analytics, CompletionsOfALevelCountFirstSecondAndMore) {
    start_services();
    wait_ready();
    // Level 3 owns the third character. Three completions leave it at 2, not 3, since 2 already
    // stands for "more than once".
    for (int i = 0; i < 3; ++i) levels->Call_LCAnalytics(3);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Lvl_3_LC", "Lvl_3_LC_2ndTime", "Lvl_3_LC_MultipleTimes"}));
    EXPECT_EQ(FirebaseAnalytics_Orvo::sLCCount(), "0020000000000000");
    EXPECT_EQ(FirebaseAnalytics_Orvo::sLFCount(), "0000000000000000");
    EXPECT_EQ(file_lines().size(), 3u);
}

TEST_F(Analytics, StartEventsFollowFailuresAndThePausePage) {
    start_services();
    wait_ready();
    levels->Call_IngameStartAnalytics(2);
    levels->Call_LFAnalytics(2);
    levels->Call_IngameStartAnalytics(2);
    levels->Call_LFAnalytics(2);
    levels->Call_IngameStartAnalytics(2);
    // The pause origin wins over the failure mark, which is still 2 here and would otherwise give
    // the LFMultipleTimes name again.
    FirebaseAnalytics_Orvo::_iStartFrom = 1;
    levels->Call_IngameStartAnalytics(2);
    EXPECT_EQ(names(), (std::vector<std::string>{
                           "Lvl_2_Start", "Lvl_2_LF", "Lvl_2_Start_From_LF", "Lvl_2_LF_2ndTime",
                           "Lvl_2_Start_From_LFMultipleTimes", "Lvl_2_Start_From_Pause"}));
    EXPECT_EQ(FirebaseAnalytics_Orvo::sLFCount(), "0200000000000000");
}

TEST_F(Analytics, CounterStringsOutsideTheFormatAreHandled) {
    start_services();
    wait_ready();
    eng::Prefs::set_string("LCCount", "01");  // shorter than the level
    // Level 5 needs five places: "01" grows to "01000", then its own place becomes 1.
    levels->Call_LCAnalytics(5);
    EXPECT_EQ(FirebaseAnalytics_Orvo::sLCCount(), "01001");  // padded with "never"
    levels->Call_LCAnalytics(20);                            // above the 16 places
    EXPECT_EQ(FirebaseAnalytics_Orvo::sLCCount().size(), 20u);
    levels->Call_LCAnalytics(0);  // no such level: nothing logged or stored
    levels->Call_LCAnalytics(-3);
    EXPECT_EQ(names(), (std::vector<std::string>{"Lvl_5_LC", "Lvl_20_LC"}));
    eng::Prefs::set_string("LFCount", "x");
    levels->Call_LFAnalytics(1);  // an unknown mark counts as many times and stays as it is
    EXPECT_EQ(names().back(), "Lvl_1_LF_MultipleTimes");
    EXPECT_EQ(FirebaseAnalytics_Orvo::sLFCount(), "x");
}

TEST_F(Analytics, TheFirstEnabledLevelReporterIsTheInstance) {
    start_services();
    auto* second = h.create("level2")->add_component<FirebaseAnalytics_Orvo>();
    EXPECT_EQ(FirebaseAnalytics_Orvo::_instance.get(), levels);
    // Disabling the holder empties the instance even though another reporter exists; that one
    // takes over only when it is enabled again.
    levels->set_enabled(false);
    EXPECT_FALSE(FirebaseAnalytics_Orvo::_instance);
    second->set_enabled(false);
    second->set_enabled(true);
    EXPECT_EQ(FirebaseAnalytics_Orvo::_instance.get(), second);
}
