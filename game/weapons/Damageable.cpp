/*
 * Passes a target's health fraction, or 0, to the registered health bar, and does nothing while
 * none is registered.
 */
#include "game/weapons/Damageable.h"

#include "game/weapons/EnemyHealthBar.h"

namespace game {

void ShowHealthBar(const Damageable& target) {
    if (auto* bar = EnemyHealthBar::myScript.get()) bar->ShowBarPercentage(target.HealthFraction());
}

void ClearHealthBar() {
    if (auto* bar = EnemyHealthBar::myScript.get()) bar->ShowBarPercentage(0);
}

}  // namespace game
