#pragma once

namespace game {

// Grade of an enemy soldier.
enum class ET { NormalEnemy = 0, HardEnemy = 1, MediumEnemy = 2, Boss = 3 };

}  // namespace game
