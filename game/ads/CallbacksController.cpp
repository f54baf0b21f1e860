/*
 * Both AddCoins forms end in Credit, which reads the stored balance, adds with saturation and
 * writes it back.
 */
#include "game/ads/CallbacksController.h"

#include <climits>
#include <cstdint>

#include "game/state/StaticVariables.h"

namespace game {

int CallbacksController::SaturatingAdd(int balance, int coins) {
    // Summed in 64 bits, since an int sum could overflow: 2147483000 + 1000 gives 2147484000,
    // returned as 2147483647.
    const int64_t sum = int64_t(balance) + int64_t(coins);
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return int(sum);
}

void CallbacksController::Credit(int coins) {
    StaticVariables::set_mi_TotalCoins(SaturatingAdd(StaticVariables::mi_TotalCoins(), coins));
}

void CallbacksController::AddCoins(int coins, RewardDescType, RewardType) {
    Credit(coins);
}

void CallbacksController::AddCoins(int coins) {
    Credit(coins);
}

}  // namespace game
