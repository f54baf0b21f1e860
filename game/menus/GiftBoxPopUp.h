#pragma once
#include <cstdint>
#include <vector>

#include "game/ads/AdPopUpPage.h"

namespace game {

// The gift box after some completed levels: a watched video opens a random coin amount.
class GiftBoxPopUp : public AdPopUpPage {
public:
    GiftBoxPopUp() : AdPopUpPage(AdPopUp::GiftBox) {}
    static inline eng::Registered<GiftBoxPopUp> instance;

    eng::Ref<eng::GameObject> PopUp, ContinueBtn, NoThanksBtn;

    void awake() override;
    void Open();
    void Open(double) override { Open(); }
    void ContinueBtnClick();
    void NoThanksBtnClick();
    void Close() override;

private:
    uint64_t opening_ = 0;
    bool opened_box_ = false;
};

}  // namespace game
