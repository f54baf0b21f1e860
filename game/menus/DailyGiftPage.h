#pragma once
#include <cstdint>

#include "game/ads/AdPopUpPage.h"

namespace eng {
class Text;
}

namespace game {

// The daily gift: free coins once 24 hours have passed since it was last shown, doubled by a
// watched video. One opening pays once, whatever is tapped and whenever a video answers.
class DailyGiftPage : public AdPopUpPage {
public:
    DailyGiftPage() : AdPopUpPage(AdPopUp::DailyGift) {}
    static inline eng::Registered<DailyGiftPage> Instance;

    eng::Ref<eng::GameObject> PopUp, ClaimDouble, Claim, CloseBtn, CoinEffect;
    int CoinsCount = 0;
    eng::Ref<eng::Text> RewardValueTxt;

    void awake() override;
    void Open();
    void Open(double) override { Open(); }
    void ClaimBtnClick();
    void ClaimVideoBtnClick();
    void Close() override;

    bool Claimed() const { return claimed_; }

private:
    uint64_t opening_ = 0;
    bool claimed_ = false;
    void Pay(int coins);
};

}  // namespace game
