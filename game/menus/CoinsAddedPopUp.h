#pragma once
#include <cstdint>

#include "engine/core/object.h"

namespace eng {
class Text;
}

namespace game {

// Announces coins and lets the player claim them, or twice them after a watched video. One
// opening pays once.
class CoinsAddedPopUp : public eng::Component {
public:
    static inline eng::Registered<CoinsAddedPopUp> instance;

    eng::Ref<eng::GameObject> PopUp, ClaimBtn, Claim2XBtn;
    eng::Ref<eng::Text> Desc, RewardDesc;
    int gotCoins = 0;

    void awake() override;
    // `rewardType`: a RewardDescType value.
    void Open(int Coins, int rewardType);
    void ClaimBtnClick();
    void Claim2XBtnClick();
    void Close();
    bool IsOpened() const { return game_object().active_in_hierarchy(); }
    bool Claimed() const { return claimed_; }

private:
    uint64_t opening_ = 0;
    bool claimed_ = false;
};

}  // namespace game
