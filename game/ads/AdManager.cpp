#include "game/ads/AdManager.h"

namespace game {

void AdManager::RunActions(PageType, int, int) {}
void AdManager::RunActions(Actiontype, int, int) {}
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback) {}
void AdManager::ShowToast(const std::string&) {}
void AdManager::ShowMoreGames() {}

}  // namespace game
