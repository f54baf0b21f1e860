#pragma once
#include <string>

#include "engine/core/object.h"

namespace game {

// A spawn point: when enabled it loads an agent template by name from the game's resources,
// places it here and gives it this spawn point's side.
class CreateAIplayer : public eng::Component {
public:
    enum class AItype { Followplayer = 0, Tacticalplayer = 1 };
    enum class PlayerTeam { PlayerTeam = 0, AIplayerTeam = 1 };

    int AIplayerIndexvalue = 1;
    int Healthvalue = 100;
    eng::Ref<eng::GameObject> Patrolingnode;
    AItype Currentplayertype = AItype::Tacticalplayer;
    PlayerTeam _Currentplayerteamtype = PlayerTeam::AIplayerTeam;
    eng::Ref<eng::GameObject> obj;
    // Player-team agents spawned (a new squad HUD sets it back to 0).
    static inline eng::PerEngine<int> count{0};

    // "Character5" for the player team; "AIPlayer1".."AIPlayer4", each as likely, for the AI team.
    static std::string ChooseResourceName(PlayerTeam team);

    void on_enable() override;
};

// Switches a group of agents on when it is enabled.
class EnableAI : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> mlist_AI;
    void on_enable() override;
};

}  // namespace game
