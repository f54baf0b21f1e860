/*
 * Lights a gold star by index, skipping missing or unset slots.
 */
#include "game/hud/Tween_LC.h"

namespace game {

void Tween_LC::ShowGoldStar(size_t i) {
    if (i < StarsGold.size() && StarsGold[i]) StarsGold[i]->set_active(true);
}

}  // namespace game
