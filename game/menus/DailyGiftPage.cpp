/*
 * Runs the daily gift page from its opening to the payment. Open sets the amount and renews the
 * stamp, and both claim buttons end in Pay, which credits the coins and closes the page after a
 * delay. claimed_ blocks a second payment, and opening_ marks video answers from an earlier
 * opening as stale.
 */
#include "game/menus/DailyGiftPage.h"

#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "game/menus/DateController.h"
#include "game/menus/RewardPayment.h"
#include "game/services/Services.h"

namespace game {

void DailyGiftPage::awake() {
    AdPopUpPage::awake();
    Instance = this;
    game_object().set_active(false);
}

void DailyGiftPage::Open() {
    game_object().set_active(true);
    cancel_invoke("Close");
    ++opening_;
    claimed_ = false;
    set_active(CoinEffect, false);
    reward_detail::SlideIn(PopUp, {-1000, 0, 0});
    // Set afresh each time, because a watched video doubles CoinsCount in place.
    CoinsCount = reward_detail::DailyBonus();
    if (RewardValueTxt) RewardValueTxt->text = std::to_string(CoinsCount);
    reward_detail::GrowIn(ClaimDouble, 0.6f);
    reward_detail::GrowIn(Claim, 0.8f);
    reward_detail::GrowIn(CloseBtn, 2.5f);
    // The stamp moves when the page is shown, claimed or not.
    DateController::SetDailyGiftLastTime();
}

void DailyGiftPage::Pay(int coins) {
    // Set first, as the page stays up for 1.5 seconds while the coin effect plays and its buttons
    // can still be tapped.
    claimed_ = true;
    reward_detail::Credit(coins);
    set_active(CoinEffect, true);
    reward_detail::ParticlesCamera(true);
    invoke("Close", 1.5f, [this] { Close(); });
    reward_detail::ToastAdded(coins);
}

void DailyGiftPage::ClaimBtnClick() {
    if (claimed_ || !IsOpened()) return;
    Pay(CoinsCount);
}

void DailyGiftPage::ClaimVideoBtnClick() {
    if (claimed_ || !IsOpened()) return;
    eng::Ref<DailyGiftPage> self = this;
    const uint64_t opening = opening_;
    services::ShowRewardVideo([self, opening](bool rewarded) {
        // A page gone, closed or already paid since the video was asked for pays nothing more.
        if (!self || self->opening_ != opening || self->claimed_) return;
        // A gift of 100 pays 200 after a full video; an unrewarded one still pays the plain 100.
        if (rewarded) self->CoinsCount = eng::saturating_add(self->CoinsCount, self->CoinsCount);
        self->Pay(self->CoinsCount);
    });
}

void DailyGiftPage::Close() {
    // Closing by hand must also drop the delayed Close.
    cancel_invoke("Close");
    ++opening_;
    reward_detail::ParticlesCamera(false);
    game_object().set_active(false);
}

}  // namespace game
