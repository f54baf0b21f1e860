/*
 * Fetches the common and the promotion configuration over HTTP or from local files, parses them as
 * XML and writes their values into one Ad_Configs record. start picks both addresses and launches
 * two independent routines, which share that record and ReadError. Values are applied as they are
 * read, so a stop halfway leaves the earlier fields changed. The Required, Optional and ApplyFlags
 * helpers report through Fail, whose false travels up and ends the read. More-games images are
 * then loaded one after another, and promotion images follow their entry.
 */
#include "game/config/XMLReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/net/http.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"
#include "game/ads/ExitPopUp.h"
#include "game/ads/MenuAdPage.h"
#include "game/config/ConfigUrls.h"
#include "game/menus/UpdatePopHandler.h"

namespace game {

namespace {
// A document is read only when it is local or the device is online.
bool reachable(const std::string& url) {
    // A local address passes first, so documents read from disk still load without a connection.
    return eng::Http::is_local_url(url) || eng::Http::is_online();
}
}  // namespace

// ---------------------------------------------------------------- value formats

bool XMLReader::TryParseInt(const std::string& s, int& out) {
    // Twelve characters are enough for a sign and all digits of an int, and they keep the sum
    // below from overflowing long long. Longer text fails even if it is only padded with zeros.
    if (s.empty() || s.size() > 12) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    // The sign is applied while the value is still a long long, so -2147483648 passes the range
    // check although its positive form would not fit an int. out is written only on success.
    if (s[0] == '-') v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}

// Splits at underscores: "2_5" gives {2, 5} and "500" gives {500}. Each piece must be an integer,
// so "", "2_" and "2__5" all fail, and out then keeps its old content.
bool XMLReader::TryParseList(const std::string& s, std::vector<int>& out) {
    std::vector<int> list;
    size_t start = 0;
    for (;;) {
        size_t end = s.find('_', start);
        int v = 0;
        if (!TryParseInt(
                s.substr(start, end == std::string::npos ? std::string::npos : end - start), v))
            return false;
        list.push_back(v);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    out = std::move(list);
    return true;
}

// Splits at dots, so "1.4.2" gives {1, 4, 2}. Pieces go through TryParseInt, so a sign is
// accepted: the record's default live version "-1" parses as {-1} and compares below a version
// that starts with 0 or more.
std::optional<std::vector<int>> XMLReader::ParseVersion(const std::string& s) {
    std::vector<int> parts;
    size_t start = 0;
    for (;;) {
        size_t end = s.find('.', start);
        int v = 0;
        if (!TryParseInt(
                s.substr(start, end == std::string::npos ? std::string::npos : end - start), v))
            return std::nullopt;
        parts.push_back(v);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

bool XMLReader::IsNewerVersion(const std::string& LocalVersion, const std::string& LiveVersion) {
    // An unreadable version on either side, such as an empty one, counts as not newer, so no
    // update is offered on bad data.
    auto local = ParseVersion(LocalVersion), live = ParseVersion(LiveVersion);
    if (!local || !live) return false;
    size_t n = std::min(local->size(), live->size());
    // The first differing position decides, as numbers: 1.10 is newer than 1.9. Extra positions
    // are not compared, so 1.2.1 is not newer than 1.2.
    for (size_t i = 0; i < n; ++i)
        if ((*local)[i] != (*live)[i]) return (*live)[i] > (*local)[i];
    return false;
}

// ---------------------------------------------------------------- reading helpers

bool XMLReader::Fail(const std::string& where, const std::string& why) {
    // Returning false lets callers write "return Fail(...)", so the message is set at the point
    // where the read stops.
    ReadError = where + ": " + why;
    eng::Log::warning("configuration reading stopped at " + ReadError);
    return false;
}

// A missing element is already reported through Fail here; callers only test the returned node and
// return false.
eng::XmlNode XMLReader::RequiredElement(const eng::XmlNode& parent, const char* name) {
    eng::XmlNode el = parent.child(name);
    if (!el) Fail(name, "the element is missing");
    return el;
}

bool XMLReader::RequiredInt(const eng::XmlNode& el, const char* attr, int& out) {
    auto v = el.attribute(attr);
    if (!v) return Fail(el.name() + "/" + attr, "the attribute is missing");
    if (!TryParseInt(*v, out))
        return Fail(el.name() + "/" + attr, "'" + *v + "' is not an integer");
    return true;
}

// Absence is success with out empty, while a present but malformed value is a failure. Callers
// therefore test the return value first and out second.
bool XMLReader::OptionalInt(const eng::XmlNode& el, const char* attr, std::optional<int>& out) {
    out.reset();
    auto v = el.attribute(attr);
    if (!v) return true;
    int n = 0;
    if (!TryParseInt(*v, n)) return Fail(el.name() + "/" + attr, "'" + *v + "' is not an integer");
    out = n;
    return true;
}

bool XMLReader::RequiredList(const eng::XmlNode& el, const char* attr, std::vector<int>& out) {
    auto v = el.attribute(attr);
    if (!v) return Fail(el.name() + "/" + attr, "the attribute is missing");
    if (!TryParseList(*v, out))
        return Fail(el.name() + "/" + attr, "'" + *v + "' is not a list of integers joined by _");
    return true;
}

// Flags are matched by position: "1_0_1" turns entries 0 and 2 on and entry 1 off. The list is
// parsed completely before a flag changes, and entries beyond a short list keep their value.
bool XMLReader::ApplyFlags(const eng::XmlNode& el, const char* attr, std::vector<bool*> flags) {
    std::vector<int> list;
    if (!RequiredList(el, attr, list)) return false;
    // Positions beyond the table name nothing; they are ignored.
    if (list.size() > flags.size())
        eng::Log::warning(eng::str("configuration ", el.name(), "/", attr, " has ", list.size(),
                                   " flags for ", flags.size(),
                                   " positions; the rest are ignored"));
    // Only the number 1 means on; other integers turn the entry off.
    for (size_t i = 0; i < list.size() && i < flags.size(); ++i) *flags[i] = list[i] == 1;
    return true;
}

// Binds the record on first use: one set beforehand wins, then the ad manager's shared record,
// then a new one. The choice is kept, so a manager that appears later does not replace it.
Ad_Configs& XMLReader::Configs() {
    if (!M_Ad_Configs)
        M_Ad_Configs = AdManager::instance ? AdManager::instance->M_Ad_Configs
                                           : std::make_shared<Ad_Configs>();
    return *M_Ad_Configs;
}

// ---------------------------------------------------------------- the common document

bool XMLReader::ReadGameData(const eng::XmlNode& GameData) {
    // Each field is stored as soon as it has been read, so the order of the blocks decides what
    // survives a failure: a bad AdType, for example, still leaves the new delay, version and
    // pop-up levels in place.
    Ad_Configs& c = Configs();
    ReadError.clear();
    if (!GameData || GameData.name() != "GameData")
        return Fail("GameData", "the root element is missing");
    std::optional<int> opt;
    int v = 0;
    std::vector<int> list;

    eng::XmlNode el = RequiredElement(GameData, "Addelay");
    if (!el || !RequiredInt(el, "Addelay", v)) return false;
    c.AdDelay = v;
    // Puts the last ad one full delay before time zero, as the record's defaults do with 20 and
    // -20; a delay of 30 gives -30.
    c.LastAdShownTime = -float(v);
    if (!OptionalInt(el, "AdStartLvl", opt)) return false;
    if (opt) c.AdStartFromlvl = *opt;
    if (!OptionalInt(el, "LaunchAd", opt)) return false;
    if (opt && AdManager::instance) AdManager::instance->IsShowLaunchAppOpenAdFirstTime = *opt == 1;

    el = RequiredElement(GameData, "Version");
    if (!el) return false;
    // The element is required but its attribute is not. Without it LiveVersion keeps its value,
    // while a malformed one stops the read before it is stored.
    if (auto ver = el.attribute("Version")) {
        if (!ParseVersion(*ver))
            return Fail("Version/Version", "'" + *ver + "' is not a dotted version");
        c.LiveVersion = *ver;
    } else {
        eng::Log::dev("------- version attribute is not available");
    }

    el = RequiredElement(GameData, "PopUpLvls");
    if (!el || !RequiredList(el, "RateInLvls", list)) return false;
    c.RatingPopInLevels = list;
    if (!RequiredList(el, "ShareInLvls", list)) return false;
    c.SharingPopInLevels = list;
    // Gift levels are optional, but once they are given GiftCoins is required too. The levels are
    // appended to those in the record, whereas the rating and sharing levels above are replaced.
    if (el.has_attribute("GiftInLvls")) {
        if (!RequiredList(el, "GiftInLvls", list)) return false;
        c.GiftPopInLevels.insert(c.GiftPopInLevels.end(), list.begin(), list.end());
        if (!RequiredInt(el, "GiftCoins", v)) return false;
        for (int i = 0; i < 20; ++i) {
            // Each amount is the base plus a random multiple of 100: a base of 500 and a draw of 3
            // give 800. The sum is made in long long and capped, so a base near INT_MAX cannot
            // wrap to a negative amount.
            long long amount = (long long)v + 100LL * eng::Random::range(1, 10);
            c.GiftBoxCoinsList.push_back(amount > INT_MAX ? INT_MAX : int(amount));
        }
    }

    // The whole element may be left out, but if present it needs both lists. LCCount is applied
    // before LFCount is checked.
    if (eng::XmlNode w = GameData.child("WatchToUnlockPop")) {
        if (!RequiredList(w, "LCCount", list)) return false;
        c.WatchToUnlockPopList_LC.insert(c.WatchToUnlockPopList_LC.end(), list.begin(), list.end());
        if (!RequiredList(w, "LFCount", list)) return false;
        c.WatchToUnlockPopList_LF.insert(c.WatchToUnlockPopList_LF.end(), list.begin(), list.end());
    }

    el = RequiredElement(GameData, "AdType");
    if (!el || !RequiredList(el, "RotationType", list)) return false;
    c.RotationAdsList = list;
    if (!RequiredList(el, "RotationRewardType", list)) return false;
    c.RotationVideoAdsList = list;
    if (!RequiredList(el, "RotationBannerType", list)) return false;
    c.RotationBannerAdsList = list;
    if (!RequiredList(el, "AdPriority", list)) return false;
    c.AdPriorityList = list;
    // Comes after the rotation and priority lists are stored, so the manager starts from the new
    // ones. SkipReading makes the same call when no document is applied.
    if (AdManager::instance) AdManager::instance->SetInitialAdIndex();

    el = RequiredElement(GameData, "AdIn");
    if (!el) return false;
    // Collects pointers to the flags in table order, so the position in the document's list is the
    // position in the record's table. The pointers hold only while neither vector is resized. The
    // "pages" attribute drives the action table, and "BannerAdPages" drives the page table.
    std::vector<bool*> actions, pages;
    for (auto& a : c.M_Ad_ButtonAction) actions.push_back(&a.IsActive);
    for (auto& p : c.M_Ad_BannerAtPage) pages.push_back(&p.IsActive);
    if (!ApplyFlags(el, "pages", actions) || !ApplyFlags(el, "BannerAdPages", pages)) return false;
    if (!RequiredInt(el, "RwdAdBreak", v)) return false;
    c.IsRwdAdBreakEnabled = v;
    if (!RequiredInt(el, "AdsOn", v)) return false;
    c.IsAdsOn = v;
    if (!RequiredInt(el, "MenuAdOn", v)) return false;
    c.IsMenuAdOn = v;
    // No promotion can come: the player need not wait for one.
    if ((c.IsMenuAdOn == 0 || c.IsAdsOn == 0) && AdManager::instance)
        AdManager::instance->OpenMenuScene(0, true);
    if (!OptionalInt(el, "NativeAdOn", opt)) return false;
    if (opt) c.IsNativeAdOn = *opt;

    el = RequiredElement(GameData, "Debug");
    if (!el || !RequiredInt(el, "IsOn", v)) return false;
    c.IsDebugOn = v;
    // Only a value of 1 lets Info messages through; other values leave warnings and above.
    eng::Log::set_print_level(v == 1 ? eng::LogLevel::Info : eng::LogLevel::Warning);

    if (eng::XmlNode mg = GameData.child("moregames")) {
        MoreGamesNode = mg;
        // The old links and images are dropped together, before IsMgOn is looked at, so a document
        // that switches the section off also empties it.
        c.MgImgLinkList.clear();
        c.MgLinkToList.clear();
        if (AdManager::instance) AdManager::instance->MgImgList.clear();
        if (!OptionalInt(mg, "IsMgOn", opt)) return false;
        if (opt.value_or(0) == 1) {
            for (int i = 1; i <= 10; ++i)
                if (auto a = mg.attribute("mgImgLink" + std::to_string(i)))
                    c.MgImgLinkList.push_back(*a);
            for (size_t k = 1; k <= c.MgImgLinkList.size(); ++k)
                if (auto a = mg.attribute("mgLinkto" + std::to_string(k)))
                    c.MgLinkToList.push_back(*a);
            // Makes one empty slot per image link, so DownloadImg can store each picture by index
            // and IsFoundMGLink can tell loaded slots from waiting ones.
            if (AdManager::instance)
                AdManager::instance->MgImgList.assign(c.MgImgLinkList.size(), nullptr);
        }
    }
    return true;
}

// ---------------------------------------------------------------- the promotion document

eng::XmlNode XMLReader::PickMenuAdEntry(const eng::XmlNode& games) const {
    // An element named after the program's identifier wins over the general ones. Otherwise the
    // orientation chooses, with landscape assumed when there is no ad manager. The result may be a
    // null node, which ReadMenuAdEntry turns into a failure.
    if (eng::XmlNode own = games.child(eng::Application::identifier())) return own;
    bool landscape = AdManager::instance ? AdManager::instance->b_IslandScape : true;
    return games.child(landscape ? "Landscape" : "Portrait");
}

bool XMLReader::ReadMenuAdEntry(const eng::XmlNode& entry) {
    Ad_Configs& c = Configs();
    ReadError.clear();
    if (!entry) return Fail("games", "no entry for this program");
    auto img = entry.attribute("mimg");
    if (!img) return Fail(entry.name() + "/mimg", "the attribute is missing");
    c.MenuAdImgLink = *img;
    auto to = entry.attribute("linkto");
    if (!to) return Fail(entry.name() + "/linkto", "the attribute is missing");
    c.MenuAdLinkTo = *to;
    // The exit ad is optional. When its image is given without a link, the link becomes empty, so
    // an earlier link is not left paired with the new image.
    if (auto e = entry.attribute("Eimg")) {
        c.ExitAdImgLink = *e;
        c.ExitAdLinkTo = entry.attribute("Elinkto").value_or("");
    }
    return true;
}

// ---------------------------------------------------------------- start and the fetches

void XMLReader::awake() {
    Instance = this;
}

void XMLReader::start() {
    Configs();
    // The manager's address comes first and ConfigUrls fills in when it is empty; the promotion
    // address does the same with the record's MenuAdUrl. Both are kept because image links are
    // later fetched relative to the document they came from.
    common_url_ = AdManager::instance ? AdManager::instance->AllCommonUrl : std::string();
    if (common_url_.empty()) common_url_ = ConfigUrls::Common();
    promo_url_ = Configs().MenuAdUrl.empty() ? ConfigUrls::Promotion() : Configs().MenuAdUrl;
    if (!IsEnableXMLDownloadSetup) {
        SkipReading();
        return;
    }
    // Cleared before the routines start, because the common one may set it. The promotion routine
    // never touches this flag.
    IsXmlDataLoaded = false;
    start_routine("GetAllXmlData", GetAllXmlData());
    start_routine("GetMenuAdData", GetMenuAdData());
}

// Marks reading as finished although nothing was applied, so the game goes on with the values
// already in the record.
void XMLReader::SkipReading() {
    IsXmlDataLoaded = true;
    if (AdManager::instance) AdManager::instance->SetInitialAdIndex();
}

// Needs LiveVersion from the document, so it runs only after a complete ReadGameData.
void XMLReader::CheckVersion() {
    const Ad_Configs& c = Configs();
    if (IsNewerVersion(c.LocalVersion, c.LiveVersion) && UpdatePopHandler::Instance)
        UpdatePopHandler::Instance->Open();
}

eng::Routine XMLReader::GetAllXmlData() {
    if (!reachable(common_url_)) {
        eng::Log::info("Network Issue while Loading ALL XML");
        SkipReading();
        co_return;
    }
    eng::HttpResult res = co_await eng::Http::get_text(common_url_);
    if (!res.ok()) {
        eng::Log::warning("configuration not loaded: " + res.error);
        SkipReading();
        co_return;
    }
    std::string error;
    eng::XmlDocument doc = eng::XmlDocument::parse(res.body, error);
    if (!doc) {
        eng::Log::warning("exception ex=" + error);
        ReadError = "GameData: " + error;
        co_return;
    }
    MainNode = doc.child("GameData");
    // A document without GameData yields a null node here, which ReadGameData rejects with a
    // message.
    if (!ReadGameData(MainNode)) co_return;
    IsXmlDataLoaded = true;
    CheckVersion();
    auto am = AdManager::instance.ref();
    // Only the first image is started here; DownloadImg walks on through the rest itself.
    if (am && MoreGamesNode && !Configs().MgImgLinkList.empty())
        start_routine("DownloadImg", DownloadImg(Configs().MgImgLinkList[0], 0));
}

int XMLReader::IsFoundMGLink(int Index) const {
    auto am = AdManager::instance.ref();
    if (!am || !M_Ad_Configs) return -1;
    const auto& links = M_Ad_Configs->MgImgLinkList;
    if (Index < 0 || size_t(Index) >= links.size()) return -1;
    // Looks for another slot with the same link whose picture is already loaded. With links a, b,
    // a and slot 0 filled, index 2 returns 0; while slot 0 is empty it returns -1 and the image is
    // fetched.
    for (size_t i = 0; i < links.size() && i < am->MgImgList.size(); ++i)
        if (int(i) != Index && links[i] == links[size_t(Index)] && am->MgImgList[i]) return int(i);
    return -1;
}

// url is taken by value because the routine outlives the call and suspends; a reference into the
// record's list could dangle after a change.
eng::Routine XMLReader::DownloadImg(std::string url, int Index) {
    for (;;) {
        int found = IsFoundMGLink(Index);
        NextMGIndex = Index + 1;
        if (found >= 0) {
            if (auto am = AdManager::instance.ref(); am && size_t(Index) < am->MgImgList.size())
                am->MgImgList[size_t(Index)] = am->MgImgList[size_t(found)];
        } else {
            // The manager is looked up and the index checked again after the wait, since either
            // may have changed meanwhile. A failed image is logged, its slot stays empty and the
            // loop goes on.
            eng::HttpResult res = co_await eng::Http::get_linked_image(common_url_, url);
            if (!res.ok())
                eng::Log::warning("more games image not loaded=" + res.error);
            else if (auto am = AdManager::instance.ref();
                     am && size_t(Index) < am->MgImgList.size())
                am->MgImgList[size_t(Index)] = eng::Sprite::whole(res.image, 0, 0);
        }
        const Ad_Configs& c = Configs();
        // Goes on only while the next index has both an image and a target link, so the shorter
        // list sets the end.
        if (NextMGIndex >= int(c.MgLinkToList.size()) || NextMGIndex >= int(c.MgImgLinkList.size()))
            break;
        Index = NextMGIndex;
        url = c.MgImgLinkList[size_t(Index)];
    }
}

// Each failure here just logs and ends the routine, because the game can run without a promotion.
eng::Routine XMLReader::GetMenuAdData() {
    if (!reachable(promo_url_)) {
        eng::Log::info("Network Issue while Loading ALL XML 2");
        co_return;
    }
    eng::HttpResult res = co_await eng::Http::get_text(promo_url_);
    if (!res.ok()) {
        eng::Log::warning("promotion not loaded: " + res.error);
        co_return;
    }
    std::string error;
    eng::XmlDocument doc = eng::XmlDocument::parse(res.body, error);
    if (!doc) {
        eng::Log::warning("exception ex=" + error);
        co_return;
    }
    MainMenuAdNode = doc.child("games");
    if (!MainMenuAdNode) {
        eng::Log::warning("promotion document has no games element");
        co_return;
    }
    if (!ReadMenuAdEntry(PickMenuAdEntry(MainMenuAdNode))) co_return;

    // Copied so the address stays valid across the wait, whatever happens to the record.
    std::string menu_img = Configs().MenuAdImgLink;
    if (!menu_img.empty()) {
        eng::HttpResult img = co_await eng::Http::get_linked_image(promo_url_, menu_img);
        if (!img.ok()) {
            eng::Log::warning("menuAd not loaded=" + img.error);
        } else {
            // The picture is kept on the manager and also put on the menu page if one exists at
            // this moment.
            if (AdManager::instance) AdManager::instance->MenuAdTexture = img.image;
            if (auto page = MenuAdPage::instance.ref(); page && page->MenuAdImg)
                page->MenuAdImg->picture = eng::Sprite::whole(img.image, 0.5f, 0.5f);
        }
    }
    // Runs even if the menu image failed, as the two pictures do not depend on each other.
    std::string exit_img = Configs().ExitAdImgLink;
    if (!exit_img.empty()) {
        eng::HttpResult img = co_await eng::Http::get_linked_image(promo_url_, exit_img);
        if (!img.ok()) {
            eng::Log::warning("LoadExitAd not loaded=" + img.error);
        } else {
            if (AdManager::instance) AdManager::instance->ExitAdTexture = img.image;
            if (ExitPopUp::instance) ExitPopUp::instance->SetExitAdTexture();
        }
    }
}

}  // namespace game
