#pragma once
#include "game/ads/PageType.h"

namespace game {

// Whether a page shows a banner; entries are addressed by the page's value (position 8 is kept
// although no page has it).
struct Ad_BannerAtPage {
    PageType CurrentPage = PageType::Menu;
    bool IsActive = false;
};

}  // namespace game
