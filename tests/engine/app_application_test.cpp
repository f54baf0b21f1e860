/*
 * Checks application-wide facts, settings and address opening through static calls, with a harness
 * engine alive in each test. A quit shows up as a request on that engine, and opened addresses are
 * recorded for reading back.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "support/harness.h"

using eng::Application;

TEST(Application, FactsAndSwitches) {
    eng::test::Harness h;
    EXPECT_EQ(Application::identifier(), "com.strikepoint.game");
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::product_name(), "Strikepoint");
    EXPECT_EQ(Application::platform(), eng::PlatformKind::Headless);
    // A level past the end is clamped to the highest one, so 99 becomes 5.
    eng::Quality::set_level(99);
    EXPECT_EQ(eng::Quality::level(), 5);
    EXPECT_EQ(eng::Quality::level_name(), "Ultra");
    eng::SystemInfo::set_graphics_memory_size(512);
    EXPECT_EQ(eng::SystemInfo::graphics_memory_size(), 512);
    Application::set_sleep_timeout(Application::kNeverSleep);
    EXPECT_EQ(Application::sleep_timeout(), Application::kNeverSleep);
    Application::quit();
    EXPECT_TRUE(h.engine().quit_requested());
}

TEST(Application, OpenUrlRecordsAllowedAddressesAndRefusesOthers) {
    eng::test::Harness h;
    for (const char* ok :
         {"https://example.com/privacy", "http://example.com/", "market://details?id=x"}) {
        EXPECT_TRUE(Application::open_url(ok)) << ok;
        EXPECT_EQ(Application::last_opened_url(), ok);
    }
    // Refused are other schemes, a scheme with nothing after it, a space or line break inside, and
    // a leading dash.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "https://",
                            "https://a b", "https://x\n--help", "-x", "market://"}) {
        EXPECT_FALSE(Application::open_url(bad)) << bad;
        EXPECT_FALSE(Application::check_open_url(bad).empty()) << bad;
    }
    // Refusals leave the record alone: the third accepted address is still the last and the count
    // stays 3.
    EXPECT_EQ(Application::last_opened_url(), "market://details?id=x");
    EXPECT_EQ(Application::opened_urls().size(), 3u);
}
