/*
 * Holds one slot per page kind: a page enters itself when it awakes, and callers look it up by
 * kind, getting null when no such page exists.
 */
#include "game/ads/AdPopUpPage.h"

namespace game {

const char* AdPopUpName(AdPopUp p) {
    switch (p) {
        case AdPopUp::MenuPromotion:
            return "menu promotion";
        case AdPopUp::DailyGift:
            return "daily gift";
        case AdPopUp::OfflineEarnings:
            return "offline earnings";
        case AdPopUp::RatePage:
            return "rate page";
        case AdPopUp::SharePage:
            return "share page";
        case AdPopUp::GiftBox:
            return "gift box";
        case AdPopUp::WatchToUnlock:
            return "watch to unlock";
        case AdPopUp::AdBreak:
            return "ad break";
        default:
            return "?";
    }
}

void AdPopUpPage::awake() {
    pages_.get()[size_t(kind_)] = this;
}

AdPopUpPage* AdPopUpPage::Find(AdPopUp kind) {
    // Count is the size of the array, so indexing with it would reach past the last slot.
    if (kind == AdPopUp::Count) return nullptr;
    return pages_.get()[size_t(kind)].get();
}

}  // namespace game
