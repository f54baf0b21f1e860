#pragma once
#include "engine/core/object.h"
#include "game/ads/RewardDescType.h"
#include "game/ads/RewardType.h"

namespace game {

// The coin credit service of the first scene.
class CallbacksController : public eng::Component {
public:
    static inline eng::Registered<CallbacksController> instance;

    void awake() override { instance = this; }
    // Adds `coins` to the stored balance; the reasons are accepted and not used.
    void AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType);
    void AddCoins(int coins);

    // The credit itself, also used when the service is absent (`Progress::AddCoins`: the balance
    // saturates at the ends of its range instead of wrapping round).
    static void Credit(int coins);
};

}  // namespace game
