/*
 * Turns enabled spawn points into agents and links groups together. A spawn point instantiates a
 * template, sets its side, and leaves two links behind: obj leads to the agent, and the agent's
 * WaveEntry leads back. EnableAI starts a group by activating its objects, and SquadMemberSetter
 * passes followers to their captain.
 */
#include "game/squad/CreateAIplayer.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "game/squad/AIproperties.h"
#include "game/squad/SquadMemberSetter.h"
#include "game/tactics/Brain.h"
#include "game/tactics/Formation.h"

namespace game {

std::string CreateAIplayer::ChooseResourceName(PlayerTeam team) {
    if (team == PlayerTeam::PlayerTeam) return "Character5";
    return "AIPlayer" + std::to_string(eng::Random::range(1, 5));
}

void CreateAIplayer::on_enable() {
    AIplayerIndexvalue = eng::Random::range(1, 6);
    const bool player = _Currentplayerteamtype == PlayerTeam::PlayerTeam;
    std::string name = ChooseResourceName(_Currentplayerteamtype);
    if (player) count += 1;
    const eng::Prefab* prefab = eng::Resources::find(name);
    if (!prefab) {
        eng::Log::error("CreateAIplayer: no agent template named '" + name + "'");
        return;
    }
    eng::GameObject* o = eng::instantiate(*prefab, transform().position(), transform().rotation());
    // AIproperties::OnAgentDied reads this link to see whether other members of a group still
    // stand.
    obj = o;
    if (!o) return;
    auto* props = o->get_component<AIproperties>();
    if (props) {
        // The side must be in place before SetTeamsNow, which copies it to the other parts.
        props->AIteamtype =
            player ? AIproperties::Teamtype::Playerteam : AIproperties::Teamtype::AIteam;
        props->WaveEntry = &game_object();
        props->SetTeamsNow();
    }
    if (Patrolingnode) {
        if (auto* brain = o->get_component<tactics::Brain>()) {
            eng::Ref<eng::GameObject> node = Patrolingnode;
            // Only the first node is replaced, the one AIproperties::update measures against;
            // further nodes of the template stay.
            if (brain->PatrolNodes.empty())
                brain->PatrolNodes.push_back(node);
            else
                brain->PatrolNodes.front() = node;
        }
        // The reference is tested when the delay ends, since the agent may be gone within those 3
        // seconds.
        eng::Ref<AIproperties> agent(props);
        invoke("SetPatrolbehaviournow", 3.0f, [agent] {
            if (agent) agent->SetPatrolbehaviournow();
        });
    }
}

void EnableAI::on_enable() {
    for (auto& o : mlist_AI)
        if (o) o->set_active(true);
}

void SquadMemberSetter::awake() {
    if (captain) captain->SetFollowers(squadMembers);
}

}  // namespace game
