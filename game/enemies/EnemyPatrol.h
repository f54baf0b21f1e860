#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class NavAgent;
}

namespace game {

class EnemyStatus;
class EnemyShooting;
class Enemy_GranedeManager;

// Walks an enemy soldier around its closed route of patrol points, pausing at each, and holds
// its cover points and its navigation agent.
class EnemyPatrol : public eng::Component {
public:
    eng::Ref<eng::GameObject> Player;
    eng::Ref<EnemyStatus> EnemyStatus_Script;
    eng::Ref<EnemyShooting> EnemyShoot_Script;
    eng::Ref<Enemy_GranedeManager> EnemyG_Script;
    std::vector<eng::Ref<eng::GameObject>> PatrolBetweenPoints;
    std::vector<eng::Ref<eng::GameObject>> CrouchPoints;
    int DestPoint = 0;
    eng::Ref<eng::NavAgent> agent;
    float WanderSpeed = 0;
    float EnemyWaitTime = 2.0f;
    float MinWalkSpeed = 1.0f, MaxWalkSpeed = 1.5f;
    float MinRunSpeed = 3.5f;
    float MaxRunSpeed = 4.5f, Distance = 0;

    eng::NavAgent* Agent() const { return agent.get(); }
    void Agent(eng::NavAgent* value);

    void awake() override;
    void start() override;

    void GotoNextPoint();
    void SetEnemySpeed();
    eng::Routine EnemyWaitAtNode();
    // Stops the route repetition for good.
    void Cancel_Goto_Invoke();

    // Agent moves the other components ask for (each skipped without an agent).
    void StopAgent();
    void ResumeAgent();
    // Destination becomes the soldier's own position and the agent stops.
    void HoldPosition();
    // Plans a path to the point, unless the path the agent follows is still the one planned for
    // it (a soldier running to cover asks on every cover check).
    void SetDestination(const eng::Vec3& point);
    // Path length left; a large value without an agent, so nothing counts as arrived.
    float RemainingDistance() const;
    float AgentSpeed() const;

private:
    void StartRoute();
    void HeadForDestPoint();
    bool PlanStillHolds(const eng::Vec3& point);
    bool on_route_ = false;
    // The last path planned: for which goal, on which mesh, ending where, from where; and where the
    // agent last stood and since when, to tell an agent that no longer moves along it.
    struct Plan {
        bool valid = false;
        eng::Vec3 goal{0, 0, 0};
        uint64_t mesh = 0;
        eng::Vec3 end{0, 0, 0};
        eng::Vec3 from{0, 0, 0};
        eng::Vec3 seen_at{0, 0, 0};
        float seen_time = 0;
    } plan_;
};

}  // namespace game
