#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

class LevelSpawners;

// One squad agent: an articulated soldier (pelvis, torso, head with helmet, arms, legs, rifle)
// with hit boxes, a navigation agent, the tactical parts and its AIproperties. `variant` 1..5
// picks the gun and tuning of the resources "AIPlayer1".."AIPlayer4" and "Character5".
eng::GameObject* build_squad_agent(eng::Scene& scene, int variant);

// Registers the agent templates "Character5" and "AIPlayer1".."AIPlayer4" as resources of the
// `engine` (begin_run does it for a run).
void register_squad_templates(eng::Engine& engine);

// The level-file kinds "squad_spawn", "squad_group" and "squad_leader", for a level's enemy
// waves and for its "squad" list. Fields: "position", "yaw", "team" ("player" or "ai", the
// default), "patrol_node" (a point), and the members' points: "agents" for a group (at least
// one), "followers" for a leader. A "squad" entry also sets up the level's squad battle.
void register_squad_spawners(LevelSpawners& kinds);

// The pieces a squad-battle level adds once it is switched on: the squad HUD over the play-area
// canvas (UIcontrol), the squad bullet pool, and the human player's place in the player team.
// A level's "squad" entries put it on their group.
class SquadBattleSetup : public eng::Component {
public:
    bool SoloMode = false;
    void awake() override;
};

}  // namespace game
