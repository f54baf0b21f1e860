#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

// The enemy-wave tracker: enemies take themselves off the current wave's list when they die;
// an empty list brings the next wave, and no wave left wins the level.
class Level_Info : public eng::Component {
public:
    static inline eng::Registered<Level_Info> myScript;

    struct Waves {
        std::string WaveName;
        std::vector<eng::Ref<eng::GameObject>> Enemies;
    };

    std::vector<Waves> Total_Waves;
    std::vector<eng::Ref<eng::GameObject>> Enemies_in_Wave;
    int CurrentWave = 0;
    bool Is_EnemiesAlert = false;

    void awake() override { myScript = this; }
    void start() override;

    void checkEnemies();
    void MakingAlertEnemy();
    void Check_WaveEnemies();
    // Takes an enemy off the current wave's list (what a dying enemy does before checkEnemies).
    void RemoveEnemy(const eng::GameObject* enemy);
};

}  // namespace game
