#pragma once
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "game/ads/Actiontype.h"
#include "game/ads/PageType.h"

namespace game {

// Called once with whether the player earned the reward.
using RewardVideoCallback = std::function<void(bool rewarded)>;

// The app-wide ad runner. For now the entries other screens call, without effect; the decisions
// from the configuration follow.
class AdManager : public eng::Component {
public:
    static inline eng::Ref<AdManager> instance;

    void awake() override { instance = this; }

    void RunActions(PageType CurrentPage, int LvlNo, int score);
    void RunActions(Actiontype CurrentAction, int LvlNo, int score);
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    void ShowToast(const std::string& msg);
    void ShowMoreGames();
};

}  // namespace game
