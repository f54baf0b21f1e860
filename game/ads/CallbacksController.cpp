/*
 * Adds coins to the stored balance; both AddCoins forms go through the static Credit, which needs
 * no instance.
 */
#include "game/ads/CallbacksController.h"

#include "game/state/Progress.h"

namespace game {

void CallbacksController::Credit(int coins) {
    Progress::AddCoins(coins);
}

void CallbacksController::AddCoins(int coins, RewardDescType, RewardType) {
    Credit(coins);
}

void CallbacksController::AddCoins(int coins) {
    Credit(coins);
}

}  // namespace game
