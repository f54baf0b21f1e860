#pragma once
#include <string>

#include "game/ads/GameCategory.h"
#include "game/ads/e_publisher.h"

namespace game {

// The addresses the build opens or fetches per publisher, and the maker's social pages. These
// are settings of the build; the game opens no other outside page through them.
struct PublisherLinks {
    std::string PromotionHost;  // ends with '/'; "PromotionXmls/<category>.xml" is fetched there
    std::string PrivacyPolicy;
    std::string DeveloperPage;  // the publisher's page on the app store

    static const PublisherLinks* For(e_publisher p);  // null outside the enumeration

    // The maker's pages.
    static const std::string& FacebookPage();
    static const std::string& TwitterPage();
    static const std::string& InstagramPage();
    static const std::string& YoutubePage();

    // The menu promotion document of a publisher and category; "" when either is unknown.
    static std::string MenuAdUrl(e_publisher p, GameCategory c);
    static const char* CategoryName(GameCategory c);  // null outside the enumeration

    // True when `url` is one of the pages above (or the program's own store page): outside
    // input never chooses what is opened.
    static bool IsAllowedPage(const std::string& url);
    // Opens an allowed page in the system's browser; anything else is refused with a log line.
    static bool Open(const std::string& url);
    // Opens a promoted game's page named by the promotion documents: only https:// and store
    // (market://) addresses; anything else is refused with a log line.
    static bool OpenPromotion(const std::string& url);
};

}  // namespace game
