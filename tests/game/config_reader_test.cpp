/*
 * Checks how XMLReader turns parsed XML into Ad_Configs values, without any network. Most tests
 * pass replacement elements to read(), which merges them into a valid base document, parses the
 * text and hands its GameData node to ReadGameData; c() then shows the resulting configuration.
 * That configuration is kept between reads within a test, so a test that needs defaults again must
 * call InitValues itself. The remaining tests cover version comparison, the choice of promotion
 * entry, and the integer and list formats.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/ads/AdManager.h"
#include "game/config/XMLReader.h"
#include "support/harness.h"

using game::Actiontype;
using game::Ad_Configs;
using game::PageType;
using game::XMLReader;

namespace {

// A complete common document; each test replaces or drops elements.
std::map<std::string, std::string> base_elements() {
    // Maps an element name to its whole attribute text. WatchToUnlockPop and moregames are left
    // out, and documents without them must still be accepted.
    return {
        {"Addelay", R"(Addelay="25" AdStartLvl="3")"},
        {"Version", R"(Version="1.0.0")"},
        {"PopUpLvls", R"(RateInLvls="3_7" ShareInLvls="4")"},
        {"AdType",
         R"(RotationType="2_1" RotationRewardType="2" RotationBannerType="1_1_2" AdPriority="0_0_0")"},
        {"AdIn",
         R"(pages="0_0_0_0_1_1_0_0_0" BannerAdPages="1_0_0_0_0_0_1_0_0_0" RwdAdBreak="0" AdsOn="1" MenuAdOn="1")"},
        {"Debug", R"(IsOn="0")"},
    };
}

// The value "-" drops an element; an empty string would still write it, without attributes. The
// map sorts by name, so AdIn and AdType come before Addelay in the text. The reader goes by its
// own order, which the bad-field test depends on.
std::string document(const std::map<std::string, std::string>& elements) {
    std::string s = "<GameData>";
    for (auto& [name, attrs] : elements)
        if (attrs != "-") s += "<" + name + " " + attrs + "/>";
    return s + "</GameData>";
}

class ConfigRead : public ::testing::Test {
protected:
    ConfigRead() {
        auto* obj = h.create("services");
        ads = obj->add_component<game::AdManager>();
        reader = obj->add_component<XMLReader>();
        // Downloading is switched off so that only the documents given to read() change the
        // configuration.
        reader->IsEnableXMLDownloadSetup = false;
        // Reader and manager share one Ad_Configs, so c() sees what the reader writes.
        reader->M_Ad_Configs = ads->M_Ad_Configs;
    }
    // A change replaces all attributes of its element, so a test has to repeat those it wants to
    // keep. The check on `doc` tells a malformed test document apart from one that the reader
    // refuses.
    bool read(std::map<std::string, std::string> changes) {
        auto e = base_elements();
        for (auto& [k, v] : changes) e[k] = v;
        std::string error;
        doc = eng::XmlDocument::parse(document(e), error);
        EXPECT_TRUE(doc) << error;
        return reader->ReadGameData(doc.child("GameData"));
    }
    Ad_Configs& c() { return *ads->M_Ad_Configs; }
    eng::test::Harness h;
    eng::XmlDocument doc;
    game::AdManager* ads;
    XMLReader* reader;
};

}  // namespace

TEST_F(ConfigRead, ListsAreReplacedOrAppendedAsTheirFieldsSay) {
    ASSERT_TRUE(read({})) << reader->ReadError;
    EXPECT_EQ(c().AdDelay, 25);
    // Minus the delay just read: at time 0 the difference is 0 - (-25) = 25, a full delay.
    EXPECT_EQ(c().LastAdShownTime, -25.0f);
    EXPECT_EQ(c().AdStartFromlvl, 3);
    EXPECT_EQ(c().RatingPopInLevels, (std::vector<int>{3, 7}));  // default 2, 5 replaced
    EXPECT_EQ(c().SharingPopInLevels, (std::vector<int>{4}));
    EXPECT_TRUE(c().GiftPopInLevels.empty());  // "GiftInLvls" absent: no gift box
    EXPECT_TRUE(c().GiftBoxCoinsList.empty());
    EXPECT_TRUE(c().WatchToUnlockPopList_LC.empty());
    EXPECT_EQ(c().RotationBannerAdsList, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(c().AdPriorityList, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(c().LiveVersion, "1.0.0");

    // Puts in an entry by hand to show that this list grows, {1} plus "3_6" giving {1, 3, 6},
    // whereas RatingPopInLevels loses its old contents.
    c().WatchToUnlockPopList_LC = {1};
    ASSERT_TRUE(read({{"WatchToUnlockPop", R"(LCCount="3_6" LFCount="9")"}}));
    EXPECT_EQ(c().WatchToUnlockPopList_LC, (std::vector<int>{1, 3, 6}));  // appended
    EXPECT_EQ(c().WatchToUnlockPopList_LF, (std::vector<int>{9}));
}

TEST_F(ConfigRead, GiftCoinsGiveTwentyAmountsAboveTheBase) {
    ASSERT_TRUE(read(
        {{"PopUpLvls", R"(RateInLvls="2" ShareInLvls="5" GiftInLvls="4_9" GiftCoins="500")"}}));
    EXPECT_EQ(c().GiftPopInLevels, (std::vector<int>{4, 9}));
    ASSERT_EQ(c().GiftBoxCoinsList.size(), 20u);
    std::set<int> seen;
    for (int v : c().GiftBoxCoinsList) {
        // With a base of 500 the amounts run from 500 + 100 to 500 + 900 in steps of 100.
        EXPECT_TRUE(v >= 600 && v <= 1400 && v % 100 == 0) << v;
        seen.insert(v);
    }
    // Twenty copies of one amount would pass the range check, so at least two different ones are
    // required.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(ConfigRead, FlagListsSwitchTablePositions) {
    ASSERT_TRUE(read({}));
    // An entry's position in the list, counted from 0, is the enum value it switches: the ones in
    // "0_0_0_0_1_1_0_0_0" stand at 4 and 5.
    for (int a = 0; a < Ad_Configs::kActionCount; ++a)
        EXPECT_EQ(c().IsActionActive(Actiontype(a)), a == 4 || a == 5) << a;  // level win and fail
    EXPECT_TRUE(c().IsBannerAtPage(PageType::Menu));
    EXPECT_TRUE(c().IsBannerAtPage(PageType::Pause));
    EXPECT_FALSE(c().IsBannerAtPage(PageType::InGame));
    // A longer list than the table: the extra positions are ignored; "2" counts as off.
    ASSERT_TRUE(read(
        {{"AdIn",
          R"(pages="1_2_1_0_0_0_0_0_0_1_1" BannerAdPages="0" RwdAdBreak="1" AdsOn="1" MenuAdOn="1" NativeAdOn="1")"}}));
    EXPECT_TRUE(c().IsActionActive(Actiontype::Launch_Ad));
    EXPECT_FALSE(c().IsActionActive(Actiontype::Menu_Play));
    EXPECT_FALSE(c().IsActionActive(Actiontype::Lvl_Win));
    EXPECT_FALSE(c().IsBannerAtPage(PageType::Menu));
    // Pause was switched on by the seventh entry of the first read. The new list has a single
    // entry, which reaches Menu only.
    EXPECT_TRUE(c().IsBannerAtPage(PageType::Pause));  // beyond the short list: unchanged
    EXPECT_EQ(c().IsRwdAdBreakEnabled, 1);
    EXPECT_EQ(c().IsNativeAdOn, 1);
}

// Each case breaks one field and uses two lists to show how far reading got. Addelay and Version
// come before PopUpLvls, followed by WatchToUnlockPop, AdType, AdIn and Debug. Values are stored
// as they are read, even within an element: with GiftCoins missing, RateInLvls from the same
// element has already been applied.
TEST_F(ConfigRead, ABadFieldStopsReadingAndKeepsWhatCameBefore) {
    struct Case {
        std::map<std::string, std::string> change;
        const char* error;
        bool pop_read;   // "PopUpLvls" was applied before the stop
        bool type_read;  // "AdType" was applied before the stop
    } cases[] = {
        {{{"Addelay", R"(AdStartLvl="3")"}},
         "Addelay/Addelay: the attribute is missing",
         false,
         false},
        {{{"Addelay", R"(Addelay="2.5")"}}, "is not an integer", false, false},
        {{{"Addelay", R"(Addelay="99999999999")"}}, "is not an integer", false, false},
        {{{"Version", "-"}}, "Version: the element is missing", false, false},
        {{{"PopUpLvls", R"(RateInLvls="" ShareInLvls="4")"}}, "PopUpLvls/RateInLvls", false, false},
        {{{"PopUpLvls", R"(RateInLvls="3_7" ShareInLvls="4" GiftInLvls="2")"}},
         "PopUpLvls/GiftCoins",
         true,
         false},
        {{{"AdType",
           R"(RotationType="1_x" RotationRewardType="2" RotationBannerType="1" AdPriority="1")"}},
         "'1_x' is not a list",
         true,
         false},
        {{{"AdType",
           R"(RotationType="1__2" RotationRewardType="2" RotationBannerType="1" AdPriority="1")"}},
         "AdType/RotationType",
         true,
         false},
        {{{"AdIn",
           R"(pages="0_0_0_0_1_1_0_0_0" BannerAdPages="1_0_0_0_0_0_1_0_0_0" AdsOn="1" MenuAdOn="1")"}},
         "AdIn/RwdAdBreak: the attribute is missing",
         true,
         true},
        {{{"WatchToUnlockPop", R"(LCCount="3")"}}, "WatchToUnlockPop/LFCount", true, false},
        {{{"Debug", R"(IsOn="yes")"}}, "Debug/IsOn", true, true},
    };
    for (auto& k : cases) {
        // Needed because the cases share one configuration. The AdIn case, for instance, leaves
        // RotationAdsList at {2, 1}, while the next case expects the default {1, 2}.
        ads->M_Ad_Configs->InitValues();
        EXPECT_FALSE(read(k.change)) << k.error;
        EXPECT_NE(reader->ReadError.find(k.error), std::string::npos) << reader->ReadError;
        EXPECT_EQ(c().RatingPopInLevels,
                  (k.pop_read ? std::vector<int>{3, 7} : std::vector<int>{2, 5}))
            << k.error;
        EXPECT_EQ(c().RotationAdsList,
                  (k.type_read ? std::vector<int>{2, 1} : std::vector<int>{1, 2}))
            << k.error;
        // The base document says 0, so a 1 shows that nothing was stored. In the last case the
        // element is reached, but "yes" is refused and the default stays.
        EXPECT_EQ(c().IsDebugOn, 1) << k.error;  // read last: never reached
    }
    // An empty node, as a document without GameData would give, is refused too.
    EXPECT_FALSE(reader->ReadGameData(eng::XmlNode()));
}

TEST_F(ConfigRead, MoreGamesAreCompactedAndMatchedToTargets) {
    ASSERT_TRUE(read(
        {{"moregames",
          R"(IsMgOn="1" mgImgLink1="https://a/1.png" mgImgLink3="https://a/3.png" )"
          R"(mgLinkto1="market://one" mgLinkto2="market://two" mgLinkto3="market://three")"}}));
    EXPECT_EQ(c().MgImgLinkList, (std::vector<std::string>{"https://a/1.png", "https://a/3.png"}));
    EXPECT_EQ(c().MgLinkToList, (std::vector<std::string>{"market://one", "market://two"}));
    EXPECT_EQ(ads->MgImgList.size(), 2u);
    // Switched off: the lists are emptied.
    ASSERT_TRUE(read({{"moregames", R"(mgImgLink1="https://a/1.png")"}}));
    EXPECT_TRUE(c().MgImgLinkList.empty());
    EXPECT_TRUE(ads->MgImgList.empty());
}

// Positions are compared as numbers from the left and the first difference decides. "1.10" beats
// "1.9" because 10 > 9, while "1.0.5" loses to "1.1.0" at the second position, whatever the third
// says. "1.2.1" equals "1.2" in the two positions they share, so it isn't newer. The default "-1"
// and text that isn't a number never count as newer.
TEST_F(ConfigRead, VersionComparisonUsesSharedPositionsOnly) {
    struct Case {
        const char *local, *live;
        bool newer;
    } cases[] = {
        {"1.2", "1.3", true},      {"1.2", "1.2", false},   {"2.0", "1.5", false},
        {"1.1.0", "1.0.5", false}, {"1.2", "1.2.1", false}, {"1.0.0", "-1", false},
        {"1.9", "1.10", true},     {"1.0.0", "x", false},
    };
    for (auto& k : cases)
        EXPECT_EQ(XMLReader::IsNewerVersion(k.local, k.live), k.newer)
            << k.local << " vs " << k.live;
}

TEST_F(ConfigRead, PromotionEntryForThisProgramWins) {
    std::string error;
    auto d = eng::XmlDocument::parse(
        R"(<games><Landscape mimg="https://p/l.png" linkto="market://l"/><Portrait mimg="https://p/p.png" linkto="market://p"/>)"
        R"(<com.strikepoint.game mimg="https://p/own.png" linkto="market://own" Eimg="https://p/e.png" Elinkto="market://e"/></games>)",
        error);
    // The element named after this program is chosen although it comes last, after both general
    // entries.
    ASSERT_TRUE(reader->ReadMenuAdEntry(reader->PickMenuAdEntry(d.child("games"))));
    EXPECT_EQ(c().MenuAdImgLink, "https://p/own.png");
    EXPECT_EQ(c().ExitAdLinkTo, "market://e");

    auto d2 = eng::XmlDocument::parse(
        R"(<games><Landscape mimg="l" linkto="t"/><Portrait mimg="p" linkto="q"/></games>)", error);
    // Without an element for this program the orientation flag decides, and false selects
    // Portrait. Neither entry here has Eimg or Elinkto, so those are optional.
    ads->b_IslandScape = false;
    ASSERT_TRUE(reader->ReadMenuAdEntry(reader->PickMenuAdEntry(d2.child("games"))));
    EXPECT_EQ(c().MenuAdImgLink, "p");
    auto d3 = eng::XmlDocument::parse(R"(<games><Portrait mimg="p"/></games>)", error);
    // linkto is required, and the error names the entry that was picked along with the attribute.
    EXPECT_FALSE(reader->ReadMenuAdEntry(reader->PickMenuAdEntry(d3.child("games"))));
    EXPECT_NE(reader->ReadError.find("Portrait/linkto"), std::string::npos);
}

// An integer has to fill the whole text: a sign is allowed, but spaces, hex, exponents and
// non-ASCII digits are not. 2147483648 is one above the int maximum and is refused, not clamped.
// In a list each part between underscores must be such an integer, so a leading or trailing
// underscore fails on its empty part.
TEST(ConfigFormats, IntegersAndLists) {
    int v = 0;
    for (const char* ok : {"0", "-5", "+7", "2147483647", "-2147483648"})
        EXPECT_TRUE(XMLReader::TryParseInt(ok, v)) << ok;
    for (const char* bad : {"", "-", " 1", "1 ", "0x10", "2147483648", "1e3", "٣"})
        EXPECT_FALSE(XMLReader::TryParseInt(bad, v)) << bad;
    std::vector<int> list;
    EXPECT_TRUE(XMLReader::TryParseList("3_6_9_12_15", list));
    EXPECT_EQ(list, (std::vector<int>{3, 6, 9, 12, 15}));
    for (const char* bad : {"", "_", "1_", "_1", "1,2"})
        EXPECT_FALSE(XMLReader::TryParseList(bad, list)) << bad;
}
