#pragma once
#include <cstdint>

#include "game/ads/AdPopUpPage.h"

namespace eng {
class Text;
}

namespace game {

// Offline earnings: coins per whole hour of absence, up to five hours, doubled by a watched
// video. One opening pays once.
class OfflineEarningsPage : public AdPopUpPage {
public:
    OfflineEarningsPage() : AdPopUpPage(AdPopUp::OfflineEarnings) {}
    static inline eng::Registered<OfflineEarningsPage> Instance;

    eng::Ref<eng::GameObject> PopUp, ClaimDouble, Claim, CoinsBlastEffect;
    eng::Ref<eng::Text> CoinsTxt;
    int offlineEarningcount = 0;

    void awake() override;
    void Open(double Hours) override;
    void ClaimBtnClick();
    void Claim_DoubleClick();
    void Close() override;

    // The pay for `hours` of absence at `per_hour`: whole hours, at most five, never negative.
    static int Earnings(double hours, int per_hour);
    bool Claimed() const { return claimed_; }

private:
    uint64_t opening_ = 0;
    bool claimed_ = false;
    void Pay(int coins);
};

}  // namespace game
