/*
 * Fetches a configuration document, a promotion document and their pictures over real HTTP from a
 * loopback server and checks what reaches the game. Each test sets the server's routes first, then
 * builds a Services scene whose XMLReader does the fetching while wait() steps the engine. Results
 * are read back from AdManager, the Ad_Configs it holds, the two ad pages and the update popup.
 * Failure cases are recognised by the captured log, because a refused document or picture leaves
 * little else to look at.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/net/http.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"
#include "game/ads/ExitPopUp.h"
#include "game/ads/MenuAdPage.h"
#include "game/config/XMLReader.h"
#include "game/menus/UpdatePopHandler.h"
#include "support/harness.h"
#include "support/loopback_server.h"
#include "support/temp_path.h"

using game::AdManager;
using game::XMLReader;

namespace {

std::string png_2x1() {
    const unsigned char b[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7b,
        0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00, 0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
        0xcf, 0xc0, 0xc0, 0xf0, 0x9f, 0x01, 0x00, 0x07, 0xff, 0x01, 0xff, 0x01, 0x7f, 0x89, 0xa7,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The size is passed explicitly because the bytes contain zeros, at which a constructor taking
    // only a pointer would stop.
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// serve() fills in the %...% marks. Pictures 1 and 3 share one relative link while picture 2 has
// an absolute one, so both link forms and the reuse of a picture are exercised.
const char* kGameData = R"(<?xml version="1.0"?>
<GameData>
  <Addelay Addelay="40"/>
  <Version Version="%VERSION%"/>
  <PopUpLvls RateInLvls="3_7" ShareInLvls="4"/>
  <AdType RotationType="2_1" RotationRewardType="2" RotationBannerType="1" AdPriority="1_1_1"/>
  <AdIn pages="0_0_0_0_1_1_0_0_0" BannerAdPages="0_0_0_0_0_0_1_0_0_0" RwdAdBreak="0" AdsOn="1" MenuAdOn="%MENUAD%"/>
  <Debug IsOn="0"/>
  <moregames IsMgOn="1" mgImgLink1="img/a.png" mgImgLink2="%SERVER%/img/b.png" mgImgLink3="img/a.png"
             mgLinkto1="market://a" mgLinkto2="market://b" mgLinkto3="market://a"/>
</GameData>)";

// Searches from the start again after each substitution until nothing matches, so `from` must not
// be empty and `to` must not contain it, or the loop would never end.
std::string replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, from.size(), to);
    return s;
}

// The first scene's services object, with the pages the reader hands pictures to.
struct Services {
    // An address starting with "/" is turned into a URL on the loopback server; anything else is
    // used as it stands, which lets a test name a host that can't be reached.
    explicit Services(eng::test::LoopbackServer& server, std::string common = "/GameData.xml",
                      std::string promo = "/promo.xml") {
        h.engine().scenes().register_scene("Menu", 1, [](eng::Scene&) {});
        eng::ConstructionBatch batch;
        auto* obj = h.create("services");
        ads = obj->add_component<AdManager>();
        ads->AllCommonUrl = common.rfind("/", 0) == 0 ? server.url(common) : common;
        ads->M_Ad_Configs->MenuAdUrl = promo.rfind("/", 0) == 0 ? server.url(promo) : promo;
        reader = obj->add_component<XMLReader>();
        // The pages hide their own objects, so each has one with its picture slots.
        auto* menu_ad = h.create("menu ad", &obj->transform())->add_component<game::MenuAdPage>();
        menu_ad->MenuAdImg =
            h.create("picture", &menu_ad->transform())->add_component<eng::Image>();
        auto* exit = h.create("exit", &obj->transform())->add_component<game::ExitPopUp>();
        exit->ExitAdImg_L = h.create("landscape", &exit->transform())->add_component<eng::Image>();
        // The reader can make Menu the active scene, and tests go on using `ads` and `reader`
        // after that, so their object has to outlive the load.
        eng::Scenes::keep_across_loads(obj);
        auto* upd = h.create("update")->add_component<game::UpdatePopHandler>();
        upd->PopUp = h.create("popup", &upd->transform());
    }
    // Steps the engine until done() holds. The 1 ms sleep gives the network real time to answer,
    // as stepping alone could use up all 4000 rounds at once; giving up therefore takes at least 4
    // seconds. done() runs once more for the result, so it must be free of side effects.
    bool wait(const std::function<bool()>& done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    eng::test::Harness h;
    AdManager* ads;
    XMLReader* reader;
};

class ConfigFetch : public ::testing::Test {
protected:
    void serve(const std::string& version = "1.3", const std::string& menu_ad = "1") {
        // The last character of server.url("") is cut off because the template already has a slash
        // after %SERVER%.
        server.set("/GameData.xml",
                   replace(replace(replace(kGameData, "%VERSION%", version), "%MENUAD%", menu_ad),
                           "%SERVER%", server.url("").substr(0, server.url("").size() - 1)));
        // The Portrait entry holds only dummy values, so the tests notice if it is picked instead
        // of Landscape.
        server.set("/promo.xml",
                   R"(<games><Portrait mimg="x" linkto="y"/><Landscape mimg="img/menu.png" )"
                   R"(linkto="market://m" Eimg="img/exit.png" Elinkto="market://e"/></games>)");
        for (const char* p : {"/img/a.png", "/img/b.png", "/img/menu.png", "/img/exit.png"})
            server.set(p, {200, png_2x1(), "image/png", 0});
    }
    // Belongs to the fixture while Services is a local of each test body, so the server is still
    // up when the engine is torn down.
    eng::test::LoopbackServer server;
};

}  // namespace

TEST_F(ConfigFetch, BothDocumentsAndTheirImagesArriveAndASharedImageIsFetchedOnce) {
    serve();
    Services s(server);
    // Waits for the pictures as well as the flag, since the checks below dereference the entries
    // of MgImgList.
    ASSERT_TRUE(s.wait([&] {
        auto& mg = s.ads->MgImgList;
        return s.reader->IsXmlDataLoaded && mg.size() == 3 && mg[0] && mg[1] && mg[2] &&
               s.ads->ExitAdTexture;
    })) << s.reader->ReadError;
    EXPECT_EQ(s.ads->M_Ad_Configs->AdDelay, 40);
    // Slots 1 and 3 name the same picture: one request is made and both slots end up with the same
    // object.
    EXPECT_EQ(server.hits("/img/a.png"), 1);
    EXPECT_EQ(s.ads->MgImgList[0], s.ads->MgImgList[2]);
    EXPECT_EQ(s.ads->MgImgList[0]->pivot_x, 0.0f);
    EXPECT_EQ(s.ads->MgImgList[0]->width, 2.0f);
    EXPECT_EQ(s.reader->NextMGIndex, 3);
    EXPECT_TRUE(
        game::UpdatePopHandler::Instance->PopUp->active_self());  // live 1.3 > installed 1.0.0
    EXPECT_EQ(s.ads->M_Ad_Configs->MenuAdLinkTo, "market://m");
    EXPECT_TRUE(s.ads->MenuAdTexture);
    EXPECT_TRUE(game::MenuAdPage::instance->MenuAdImg->picture);
    EXPECT_TRUE(game::ExitPopUp::instance->ExitAdImg_L->picture);
}

TEST_F(ConfigFetch, FailedFetchesKeepDefaults) {
    server.set("/500.xml", {500, "oops", "text/plain", 0});
    server.set("/text.xml", "this is not a document");
    // Without AdsOn reading stops inside AdIn, after Addelay, Version and PopUpLvls were applied.
    // That is why this case expects delay 40 and first rating level 3 instead of the defaults 20
    // and 2.
    server.set("/midway.xml", replace(replace(kGameData, "%VERSION%", "1.0"), R"(AdsOn="1")", ""));
    struct Case {
        std::string url;
        bool offline;
        bool loaded;  // IsXmlDataLoaded afterwards
        const char* log;
        int delay;       // AdDelay afterwards
        int rate_first;  // first of RatingPopInLevels afterwards
    } cases[] = {
        {"https://config.invalid/GameData.xml", true, true, "Network Issue while Loading ALL XML",
         20, 2},
        {"/500.xml", false, true, "HTTP 500", 20, 2},
        {"/text.xml", false, false, "exception ex=", 20, 2},
        {"/midway.xml", false, false, "AdIn/AdsOn: the attribute is missing", 40, 3},
    };
    eng::Log::capture(true);
    for (auto& k : cases) {
        // Cleared for each case, so a message left by the previous one can't satisfy the check on
        // k.log.
        eng::Log::clear_captured();
        Services s(server, k.url, "/none.xml");
        if (k.offline) eng::Http::force_online(false);
        // Either outcome ends the wait. Its result is not checked here; a timeout shows up in the
        // expectations below, which print the address.
        s.wait([&] { return s.reader->IsXmlDataLoaded || !s.reader->ReadError.empty(); });
        s.h.step(5);
        EXPECT_EQ(s.reader->IsXmlDataLoaded, k.loaded) << k.url;
        EXPECT_TRUE(eng::Log::contains(k.log)) << k.url;
        EXPECT_EQ(s.ads->M_Ad_Configs->AdDelay, k.delay) << k.url;
        EXPECT_EQ(s.ads->M_Ad_Configs->RatingPopInLevels.at(0), k.rate_first) << k.url;
        EXPECT_EQ(s.ads->M_Ad_Configs->IsAdsOn, 1) << k.url;
        // A delay of 40 marks the one case that got as far as Version; the others keep the default
        // "-1".
        EXPECT_EQ(s.ads->M_Ad_Configs->LiveVersion, k.delay == 40 ? "1.0" : "-1") << k.url;
        EXPECT_FALSE(game::UpdatePopHandler::Instance->PopUp->active_self()) << k.url;
        EXPECT_FALSE(s.ads->MenuAdTexture) << k.url;  // the promotion document is missing (404)
    }
    eng::Log::capture(false);
}

// With the promotion on and no document for it, the menu must still be closed after 8 steps; with
// MenuAdOn 0 it must have opened by then.
TEST_F(ConfigFetch, MenuPromotionSwitchedOffOpensTheMenuWithoutWaiting) {
    for (const char* menu_ad : {"1", "0"}) {
        serve("1.0", menu_ad);
        Services s(server, "/GameData.xml", "/none.xml");
        eng::Time::set_time_scale(0);  // the 3 s wait can never end by itself
        ASSERT_TRUE(s.wait([&] { return s.reader->IsXmlDataLoaded; }));
        s.h.step(8);
        bool off = std::string(menu_ad) == "0";
        EXPECT_EQ(s.ads->IsMenuLoaded, off) << menu_ad;
        EXPECT_EQ(eng::Scenes::active_name() == "Menu", off) << menu_ad;
    }
}

TEST_F(ConfigFetch, ADownloadedDocumentCannotMakeTheGameReadLocalFiles) {
    // A real picture on this machine, outside the content folder.
    const std::string dir = eng::test::unique_temp_dir();
    const std::string local = dir + "/secret.png";
    // The temporary stream is closed at the end of this statement, so the whole picture is on disk
    // before any link refers to it.
    std::ofstream(local, std::ios::binary) << png_2x1();
    // Opening a named pipe for reading normally blocks until a writer appears, so a reader that
    // tried this link could hang instead of failing.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    const std::string links[] = {"file://" + local, "file://" + dir + "/fifo",
                                 "http://example.invalid/menu.png"};
    eng::Log::capture(true);
    for (auto& link : links) {
        SCOPED_TRACE(link);
        eng::Log::clear_captured();
        serve();
        // Comes after serve(), which sets its own /promo.xml that this one has to replace.
        server.set("/promo.xml",
                   R"(<games><Landscape mimg=")" + link + R"(" linkto="market://m"/></games>)");
        Services s(server);
        // The log line is the signal to wait for, because a refused picture leaves MenuAdTexture
        // as empty as one still on its way.
        ASSERT_TRUE(s.wait([&] { return eng::Log::contains("menuAd not loaded"); }));
        EXPECT_FALSE(s.ads->MenuAdTexture);
        EXPECT_TRUE(eng::Log::contains(link));  // the error names the address
    }
    eng::Log::capture(false);
    std::filesystem::remove_all(dir);
}
