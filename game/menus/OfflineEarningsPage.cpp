/*
 * Works out the coins for a time of absence, shows them in a popup and pays them once, plain or
 * doubled after a video. Open fixes the amount, and both claim buttons end in Pay, which raises
 * claimed_ and schedules Close. opening_ changes on every opening and closing, so a late video
 * answer can be told from one for the current popup.
 */
#include "game/menus/OfflineEarningsPage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "game/menus/DateController.h"
#include "game/menus/RewardPayment.h"
#include "game/services/Services.h"

namespace game {

void OfflineEarningsPage::awake() {
    AdPopUpPage::awake();
    Instance = this;
    game_object().set_active(false);
}

int OfflineEarningsPage::Earnings(double hours, int per_hour) {
    // A clock set back gives negative hours: nothing is earned, rather than coins taken.
    const double whole = std::isfinite(hours) ? std::max(0.0, std::trunc(hours)) : 0.0;
    // At 200 an hour, 2.7 hours pay 400, and 7.9 hours would pay 1400 but stop at 1000.
    const double pay = std::min(double(per_hour) * whole, 5.0 * double(per_hour));
    return eng::saturating_int(pay);
}

void OfflineEarningsPage::Open(double Hours) {
    game_object().set_active(true);
    // A Close still pending from an earlier payment would hide the reopened popup.
    cancel_invoke("Close");
    ++opening_;
    claimed_ = false;
    set_active(CoinsBlastEffect, false);
    offlineEarningcount = Earnings(Hours, reward_detail::OfflineBonusHour());
    if (CoinsTxt) CoinsTxt->text = std::to_string(offlineEarningcount);
    reward_detail::SlideIn(PopUp, {-1000, 0, 0});
    reward_detail::GrowIn(ClaimDouble, 0.4f);
    reward_detail::GrowIn(Claim, 0.6f);
    DateController::SetOfflineEarningLastTime();
}

void OfflineEarningsPage::Pay(int coins) {
    // Raised first, as the popup stays up for another 1.5 s and both buttons test this flag.
    claimed_ = true;
    reward_detail::Credit(coins);
    set_active(CoinsBlastEffect, true);
    reward_detail::ParticlesCamera(true);
    invoke("Close", 1.5f, [this] { Close(); });
    reward_detail::ToastAdded(coins);
}

void OfflineEarningsPage::ClaimBtnClick() {
    if (claimed_ || !IsOpened()) return;
    Pay(offlineEarningcount);
}

void OfflineEarningsPage::Claim_DoubleClick() {
    if (claimed_ || !IsOpened()) return;
    eng::Ref<OfflineEarningsPage> self = this;
    const uint64_t opening = opening_;
    services::ShowRewardVideo([self, opening](bool rewarded) {
        // By now the page may be gone, closed, reopened or already paid through the plain button.
        if (!self || self->opening_ != opening || self->claimed_) return;
        if (rewarded)
            self->offlineEarningcount =
                eng::saturating_add(self->offlineEarningcount, self->offlineEarningcount);
        // An unfinished video still pays the single amount: 600 stays 600, while a rewarded one
        // pays 1200.
        self->Pay(self->offlineEarningcount);
    });
}

void OfflineEarningsPage::Close() {
    cancel_invoke("Close");
    ++opening_;
    reward_detail::ParticlesCamera(false);
    game_object().set_active(false);
}

}  // namespace game
