/*
 * Holds the build's addresses and decides which may be opened. Publisher and category values serve
 * as indexes into fixed tables, and a value outside them gives null, which MenuAdUrl turns into an
 * empty address. Open compares a page with the known addresses, while OpenPromotion goes by how
 * the address begins. Both return false on a refusal and otherwise whatever the system call
 * returns.
 */
#include "game/ads/PublisherLinks.h"

#include <array>

#include "engine/app/application.h"
#include "engine/core/log.h"

namespace game {

namespace publisher_links_detail {

// The house publisher hosts its promotion documents with the game (read through file://).
std::string HouseHost() {
    return "file://" + eng::Application::content_dir() + "/config/";
}

const std::array<PublisherLinks, 4>& Table() {
    // Built on the first call and kept for the whole run, so the pointers For() hands out stay
    // valid. The rows must follow the order of e_publisher, since its value is the index.
    static const std::array<PublisherLinks, 4> t = {
        PublisherLinks{HouseHost(), "https://marbleworth.example/privacy",
                       "market://dev?id=Marbleworth+Games"},
        PublisherLinks{HouseHost(), "https://quillora.example/privacy",
                       "market://dev?id=Quillora+Studio"},
        PublisherLinks{HouseHost(), "https://pexwell.example/privacy", "market://dev?id=Pexwell"},
        PublisherLinks{HouseHost(), "https://tornvale.example/privacy",
                       "market://dev?id=Tornvale+Interactive"},
    };
    return t;
}

}  // namespace publisher_links_detail

namespace pld = publisher_links_detail;

const PublisherLinks* PublisherLinks::For(e_publisher p) {
    const int i = int(p);
    if (i < 0 || i >= int(pld::Table().size())) return nullptr;
    return &pld::Table()[size_t(i)];
}

const std::string& PublisherLinks::FacebookPage() {
    static const std::string s = "https://facebook.example/strikepoint";
    return s;
}
const std::string& PublisherLinks::TwitterPage() {
    static const std::string s = "https://twitter.example/strikepoint";
    return s;
}
const std::string& PublisherLinks::InstagramPage() {
    static const std::string s = "https://instagram.example/strikepoint";
    return s;
}
const std::string& PublisherLinks::YoutubePage() {
    static const std::string s = "https://youtube.example/strikepoint";
    return s;
}

const char* PublisherLinks::CategoryName(GameCategory c) {
    static const char* names[] = {"Driving", "Simulation", "Action", "Racing",
                                  "Casual",  "Tapping",    "Match3", "Other"};
    const int i = int(c);
    // The 8 must stay equal to the number of names, or a category would be lost or read past the
    // array.
    return i >= 0 && i < 8 ? names[i] : nullptr;
}

std::string PublisherLinks::MenuAdUrl(e_publisher p, GameCategory c) {
    const PublisherLinks* links = For(p);
    const char* name = CategoryName(c);
    if (!links || !name) return {};
    return links->PromotionHost + "PromotionXmls/" + name + ".xml";
}

bool PublisherLinks::IsAllowedPage(const std::string& url) {
    if (url.empty()) return false;
    if (url == eng::Application::store_url()) return true;
    // Addresses are compared whole, so an added slash or query makes a page unknown.
    for (const auto& l : pld::Table())
        if (url == l.PrivacyPolicy || url == l.DeveloperPage) return true;
    return url == FacebookPage() || url == TwitterPage() || url == InstagramPage() ||
           url == YoutubePage();
}

bool PublisherLinks::Open(const std::string& url) {
    if (!IsAllowedPage(url)) {
        eng::Log::warning("ads: '" + url + "' is not one of the build's pages; not opened");
        return false;
    }
    return eng::Application::open_url(url);
}

bool PublisherLinks::OpenPromotion(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, so this is a case-sensitive
    // prefix test.
    if (url.rfind("https://", 0) != 0 && url.rfind("market://", 0) != 0) {
        eng::Log::warning("ads: promotion target '" + url + "' is not an https or store address");
        return false;
    }
    return eng::Application::open_url(url);
}

}  // namespace game
