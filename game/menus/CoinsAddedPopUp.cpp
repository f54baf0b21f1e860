/*
 * Shows a coin amount and pays it out when a button is pressed. Open stores the amount and arms
 * one claim; the plain claim credits at once, while the double claim waits for the video callback.
 * Both are guarded by claimed_, and opening_ changes on each Open and Close so that a late
 * callback can tell its opening is over.
 */
#include "game/menus/CoinsAddedPopUp.h"

#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "game/menus/RewardPayment.h"
#include "game/services/Services.h"

namespace game {

void CoinsAddedPopUp::awake() {
    instance = this;
    game_object().set_active(false);
}

void CoinsAddedPopUp::Open(int Coins, int rewardType) {
    gotCoins = Coins;
    game_object().set_active(true);
    // A delayed Close left from an earlier doubled claim would otherwise hide this new opening.
    cancel_invoke("Close");
    ++opening_;
    claimed_ = false;
    const char* desc = nullptr;
    switch (rewardType) {
        case 1:
            desc = "Thank you for Watching!";
            break;
        case 2:
            desc = "Thank you for Sharing!";
            break;
        case 3:
            desc = "Thank you for Rating!";
            break;
        case 5:
            desc = "Claim your gift.";
            break;
        case 4:
        case 6:
            desc = "";
            break;
        default:
            break;  // any other reason keeps what was shown
    }
    if (desc && Desc) Desc->text = desc;
    if (RewardDesc) RewardDesc->text = std::to_string(Coins);
    reward_detail::SlideIn(PopUp, {0, 1000, 0}, {0, -20, 0});
    // The double offer is seen first.
    reward_detail::GrowIn(Claim2XBtn, 0.4f);
    reward_detail::GrowIn(ClaimBtn, 2.5f);
}

void CoinsAddedPopUp::ClaimBtnClick() {
    if (claimed_ || !IsOpened()) return;
    claimed_ = true;
    reward_detail::Credit(gotCoins);
    reward_detail::ToastAdded(gotCoins);
    Close();
}

void CoinsAddedPopUp::Claim2XBtnClick() {
    if (claimed_ || !IsOpened()) return;
    eng::Ref<CoinsAddedPopUp> self = this;
    const uint64_t opening = opening_;
    // Without a reward nothing is paid and claimed_ stays false, so the plain claim still works
    // afterwards.
    services::ShowRewardVideo([self, opening](bool rewarded) {
        if (!self || self->opening_ != opening || self->claimed_ || !rewarded) return;
        self->claimed_ = true;
        // 50 coins pay 100; a sum beyond the int range stops at the limit instead of wrapping.
        const int doubled = eng::saturating_add(self->gotCoins, self->gotCoins);
        reward_detail::Credit(doubled);
        reward_detail::ToastAdded(doubled);
        self->invoke("Close", 0.5f, [s = self.get()] { s->Close(); });
    });
}

void CoinsAddedPopUp::Close() {
    cancel_invoke("Close");
    ++opening_;
    game_object().set_active(false);
}

}  // namespace game
