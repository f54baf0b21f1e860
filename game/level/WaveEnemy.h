#pragma once

namespace game {

// What the enemy-wave tracker asks of an enemy it holds; found on the enemy's root object
// (derived: EnemyStatus). Kept apart from the enemies so the level flow needs none of them.
class WaveEnemy {
public:
    virtual ~WaveEnemy() = default;
    // The wave was alerted: the enemy stops whatever it does and turns to the player.
    virtual void AlertFromWave() = 0;
};

}  // namespace game
