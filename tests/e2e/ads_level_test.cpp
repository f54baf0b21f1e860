// A whole level run through the strikepoint binary with the stand-in ad networks: the bot wins
// level 1 and the configured interstitial is on screen over the level-complete page with house
// adverts, and none shows when every load fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_path.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json run_level(const std::string& args) {
    std::string cmd = std::string(SP_BINARY_DIR) + "/strikepoint " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
    return nlohmann::json::parse(out, nullptr, false);
}

// Interstitials from level 1 on, on a win only.
const char* kConfig = R"(<?xml version="1.0"?>
<GameData>
  <Addelay Addelay="30" AdStartLvl="1" LaunchAd="0"/>
  <Version Version="1.0.0"/>
  <PopUpLvls RateInLvls="500" ShareInLvls="500"/>
  <AdType RotationType="1_2" RotationRewardType="1_2" RotationBannerType="1_2" AdPriority="1_1_1"/>
  <AdIn pages="0_0_0_0_1_0_0_0_0" BannerAdPages="0_0_0_0_0_0_1_0_0_0" RwdAdBreak="0" AdsOn="1" MenuAdOn="0"/>
  <Debug IsOn="0"/>
</GameData>)";

}  // namespace

TEST(AdsLevelRun, HouseAdvertsShowTheInterstitialOnTheLevelCompletePageAndOffShowsNone) {
    const fs::path dir = eng::test::unique_temp_dir();
    const fs::path config = dir / "GameData.xml";
    std::ofstream(config) << kConfig;
    for (const char* mode : {"house", "off"}) {
        const std::string prefs = (dir / (std::string(mode) + ".sqlite3")).string();
        auto s = run_level(
            "--headless --scene 1_Mud_Envi --level 1 --autoplay --seed 3 --json --prefs " + prefs +
            " --config-url file://" + config.string() + " --ads " + mode);
        ASSERT_TRUE(s.is_object()) << mode;
        EXPECT_EQ(s["outcome"], "win") << mode;
        // Either tracker may end the level: the last soldier or the supply truck.
        EXPECT_TRUE(s["page"] == "LevelComplete" || s["page"] == "Obj_LC") << mode << s.dump();
        const bool house = std::string(mode) == "house";
        EXPECT_EQ(s["ads_shown"], house ? 1 : 0) << mode;
        EXPECT_EQ(s["advert_on_screen"], house ? "interstitial" : "") << mode;
        EXPECT_EQ(s["videos_rewarded"], 0) << mode;
    }
    // A mode the networks do not know is refused before the run.
    auto bad = run_level("--headless --ads sometimes");
    EXPECT_FALSE(bad.is_object());
    std::error_code ec;
    fs::remove_all(dir, ec);
}
