#pragma once
#include "engine/core/object.h"
#include "game/enemies/e_AIType.h"

namespace game {

// Fills a placeholder of the level scene with a soldier drawn from the game manager's list.
class EnemyCreate : public eng::Component {
public:
    e_AIType m_AIType = e_AIType::Human;
    eng::Ref<eng::GameObject> Obj;

    void awake() override;
};

}  // namespace game
