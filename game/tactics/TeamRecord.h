#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/layers.h"

namespace game::tactics {

class AgentHealth;

// An agent's side (the target and team record): its own team number, the teams it fights beside
// and against, and whether it may be alerted. Everything that can be fought carries one: the
// agents, and the human player (`IsHuman`), who is a target but never thinks.
class TeamRecord : public eng::Component {
public:
    int MyTeam = 0;
    std::vector<int> AlliedTeams;
    std::vector<int> EnemyTeams;
    bool CanBeAlerted = true;
    bool IsHuman = false;
    float ChestHeight = 1.3f;  // above the object's origin, standing
    float HeadHeight = 1.65f;

    // Takes a new team number and dresses the agent in that team's colours.
    void ApplyTeam(int team);
    bool IsEnemyOf(const TeamRecord& other) const;
    bool IsAllyOf(const TeamRecord& other) const;
    bool Alive() const;
    float HealthFraction() const;
    // Crouching lowers what can be seen of an agent.
    eng::Vec3 ChestPoint() const;
    eng::Vec3 HeadPoint() const;

    void awake() override;
    void on_destroy() override;

    // Every record of the run that still exists, in creation order.
    static const std::vector<eng::Ref<TeamRecord>>& All();
    // The human player's record, if the scene has one.
    static TeamRecord* Human();

    // Layer of the agents' bodies and hit boxes, made on first use.
    static int AgentLayer();
    // What blocks an agent's sight and the path of its grenades: the world, not bodies.
    static eng::LayerMask SightMask();

private:
    float body_scale() const;
    AgentHealth* health() const;
    mutable eng::Ref<eng::GameObject> model_;  // the "Model" child, found once
    mutable bool looked_for_model_ = false;
    mutable eng::Ref<AgentHealth> health_;  // found once; the checks run many times a frame
    mutable bool looked_for_health_ = false;
};

// Where allies tell each other about enemies they see.
class TeamIntel {
public:
    struct Report {
        eng::Ref<TeamRecord> enemy;
        eng::Vec3 position{0, 0, 0};
        float time = 0;
    };
    static void Tell(int team, TeamRecord& enemy, eng::Vec3 position, float now);
    // Live reports of `team` not older than max_age (valid until the next call).
    static const std::vector<Report>& Heard(int team, float now, float max_age);
    static void Clear();
};

}  // namespace game::tactics
