#include "game/menus/UpdateCoinCount.h"

#include <string>

#include "engine/ui/graphic.h"
#include "game/state/Progress.h"

namespace game {

void UpdateCoinCount::OnAwake() {
    _CoinText = get_component<eng::Text>();
    update();
}

void UpdateCoinCount::update() {
    const int coins = Progress::Coins();
    // The label is rewritten only when the balance moved.
    if (coins == currentCoinVal && _CoinText && _CoinText->text == std::to_string(coins)) return;
    currentCoinVal = coins;
    if (_CoinText) _CoinText->text = std::to_string(coins);
}

}  // namespace game
