#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/scenes.h"
#include "engine/net/http.h"
#include "game/ads/AdManager.h"
#include "game/config/XMLReader.h"
#include "game/scenes/Run.h"
#include "game/state/RunSettings.h"
#include "support/harness.h"
#include "support/loopback_server.h"

namespace {

// A headless start through the real first scene; returns once the configuration was applied.
struct Start {
    explicit Start(std::map<std::string, std::string> settings = {})
        : h(config(std::move(settings))) {
        eng::Http::force_online(false);  // only local documents may be read
        game::begin_run(h.engine());
        h.engine().scenes().load("Start");
        h.step();
        for (int i = 0;
             i < 4000 && !(reader() && reader()->IsXmlDataLoaded && ads()->MenuAdTexture); ++i) {
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static eng::EngineConfig config(std::map<std::string, std::string> settings) {
        eng::EngineConfig c;
        c.settings = std::move(settings);
        return c;
    }
    game::XMLReader* reader() { return game::XMLReader::Instance.get(); }
    game::AdManager* ads() { return game::AdManager::instance.get(); }
    eng::test::Harness h;
};

std::string shipped(const std::string& name) {
    std::ifstream in(eng::Application::content_dir() + "/config/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ConfigStart, TheShippedDocumentsApplyAndAConfiguredAddressWins) {
    {
        Start s;
        ASSERT_TRUE(s.reader() && s.reader()->IsXmlDataLoaded);
        EXPECT_EQ(s.reader()->ReadError, "");
        const auto& c = *s.ads()->M_Ad_Configs;
        EXPECT_EQ(c.AdDelay, 30);
        EXPECT_EQ(c.RatingPopInLevels, (std::vector<int>{3, 7, 12}));
        EXPECT_EQ(c.GiftBoxCoinsList.size(), 20u);
        EXPECT_EQ(c.MgImgLinkList.size(), 3u);
        EXPECT_TRUE(s.ads()->MenuAdTexture) << "the shipped promotion picture";
        EXPECT_EQ(s.ads()->game_object().scene().name(), "KeptAcrossLoads");
    }
    eng::test::LoopbackServer server;
    std::string changed = shipped("GameData.xml");
    changed.replace(changed.find(R"(Addelay="30")"), 12, R"(Addelay="45")");
    server.set("/GameData.xml", changed);
    for (const char* img : {"more_1.png", "more_2.png"})
        server.set(std::string("/images/") + img,
                   {200, shipped(std::string("images/") + img), "image/png", 0});
    Start s({{game::run_settings::ConfigUrl, server.url("/GameData.xml")}});
    ASSERT_TRUE(s.reader() && s.reader()->IsXmlDataLoaded);
    EXPECT_EQ(s.ads()->M_Ad_Configs->AdDelay, 45);
    EXPECT_EQ(server.hits("/GameData.xml"), 1);
    // The more-games pictures are addressed relative to the document, so they come from the server.
    for (int i = 0; i < 4000 && !(s.ads()->MgImgList.size() == 3 && s.ads()->MgImgList[2]); ++i) {
        s.h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.hits("/images/more_1.png"), 1);
    EXPECT_EQ(server.hits("/images/more_2.png"), 1);
}

// The configuration may restart the open-menu wait at any moment, the very frame the first wait
// ends included; the menu opens all the same.
TEST(ConfigStart, TheMenuOpensWhenTheWaitIsRestartedAtAnyMoment) {
    const int frames_after_start[] = {60, 179, 180, 181, 182, 183, 240};
    for (int at : frames_after_start) {
        SCOPED_TRACE(at);
        eng::test::Harness h;
        game::begin_run(h.engine());
        // The services object outlives the scene it starts in, as the first scene's does.
        eng::GameObject* services = h.create("Services");
        eng::Ref<game::AdManager> ads = services->add_component<game::AdManager>();
        eng::Scenes::keep_across_loads(services);
        h.step();  // start: the 3 s wait begins (no promotion image)
        for (int f = 1; f < at; ++f) h.step();
        ASSERT_TRUE(ads);
        ads->OpenMenuScene(0, true);
        h.run_for(4.0f);
        EXPECT_EQ(h.engine().scenes().active_name(), "0_Menu");
    }
}
