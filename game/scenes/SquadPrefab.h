#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

// One squad agent: an articulated soldier (pelvis, torso, head with helmet, arms, legs, rifle)
// with hit boxes, a navigation agent, the tactical parts and its AIproperties. `variant` 1..5
// picks the gun and tuning of the resources "AIPlayer1".."AIPlayer4" and "Character5".
eng::GameObject* build_squad_agent(eng::Scene& scene, int variant);

// Registers the agent templates "Character5" and "AIPlayer1".."AIPlayer4" as resources and the
// level-file spawner types: enemy-wave entries "squad_spawn" and "squad_group", and squad
// entries "squad_spawn", "squad_group" and "squad_leader".
void register_squad_spawners();

// The pieces a squad-battle level adds once it is switched on: the squad HUD over the play-area
// canvas (UIcontrol), the squad bullet pool, and the human player's place in the player team.
class SquadBattleSetup : public eng::Component {
public:
    bool SoloMode = false;
    void awake() override;
};

}  // namespace game
