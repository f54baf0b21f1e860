/*
 * Offers a box that is opened by a rewarded video and hands a random configured amount on.
 * ContinueBtnClick asks for the video; its callback closes this page and then either opens
 * CoinsAddedPopUp, where the player claims the coins, or credits them directly. opening_ and
 * opened_box_ make a late or repeated answer do nothing.
 */
#include "game/menus/GiftBoxPopUp.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/ads/AdManager.h"
#include "game/ads/RewardDescType.h"
#include "game/menus/CoinsAddedPopUp.h"
#include "game/menus/RewardPayment.h"
#include "game/services/Services.h"

namespace game {

void GiftBoxPopUp::awake() {
    AdPopUpPage::awake();
    instance = this;
    game_object().set_active(false);
}

void GiftBoxPopUp::Open() {
    game_object().set_active(true);
    ++opening_;
    opened_box_ = false;
    reward_detail::SlideIn(PopUp, {0, 1000, 0});
    reward_detail::GrowIn(NoThanksBtn, 1.5f);
}

void GiftBoxPopUp::ContinueBtnClick() {
    if (opened_box_ || !IsOpened()) return;
    eng::Ref<GiftBoxPopUp> self = this;
    const uint64_t opening = opening_;
    services::ShowRewardVideo([self, opening](bool rewarded) {
        // An unrewarded video leaves the box closed and the page open, so the player can try again
        // or decline.
        if (!self || self->opening_ != opening || self->opened_box_ || !rewarded) return;
        self->opened_box_ = true;
        self->Close();
        auto* ad = AdManager::instance.get();
        const std::vector<int> none;
        // The empty list stands in when there is no AdManager, which leads to the same warning as
        // an empty configuration.
        const std::vector<int>& amounts = ad ? ad->M_Ad_Configs->GiftBoxCoinsList : none;
        if (amounts.empty()) {
            eng::Log::warning("gift box: the configuration lists no amounts; nothing to give");
            return;
        }
        const int coins = amounts[size_t(eng::Random::range(0, int(amounts.size())))];
        auto pop = CoinsAddedPopUp::instance.ref();
        // Exactly one branch pays: the pop-up credits on its own claim, so crediting here as well
        // would pay twice.
        if (ad && ad->M_Ad_Configs->CoinsAddedPopDesign == 1 && pop)
            pop->Open(coins, int(RewardDescType::Gift));
        else
            reward_detail::Credit(coins);
    });
}

void GiftBoxPopUp::NoThanksBtnClick() {
    Close();
}

void GiftBoxPopUp::Close() {
    // Makes a video answer that is still pending stale, so declining gives nothing later.
    ++opening_;
    game_object().set_active(false);
}

}  // namespace game
