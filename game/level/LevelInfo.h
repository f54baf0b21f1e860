#pragma once
#include <vector>

#include "engine/core/object.h"

namespace game {

// The target tracker of one level: an ordered series of target waves. Targets report their own
// destruction through Check_LevelTargets.
class LevelInfo : public eng::Component {
public:
    static inline eng::Registered<LevelInfo> _instance;

    struct Waves {
        eng::Ref<eng::GameObject> mg_WaveObj;
        eng::Ref<eng::GameObject> mg_EnemyObj;  // each direct child is one target
        std::vector<eng::Ref<eng::GameObject>> mlist_Enemies;
        eng::Ref<eng::GameObject> mt_PlayerPos;  // optional run target
        int mi_TargetsinWaves = 0;
    };
    struct LevelData {
        std::vector<Waves> m_Waves;
    };

    LevelData m_LevelData;
    int mi_TotalEnemies = 0;
    int _iWavenum = 0;
    int _iKilledCount = 0;

    void awake() override;
    void update() override;

    void Check_LevelTargets();
    void Set_Target();
};

}  // namespace game
