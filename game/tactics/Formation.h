#pragma once
#include <vector>

#include "engine/core/object.h"

namespace game::tactics {

class FormationFollower;

// A squad leader: the agents that keep a formation around it.
class SquadLeader : public eng::Component {
public:
    std::vector<eng::Ref<FormationFollower>> Followers;
    // Takes the list and gives each follower its place in the formation.
    void SetFollowers(const std::vector<eng::Ref<FormationFollower>>& followers);
};

// An agent that keeps its slot in its leader's formation while nothing else calls.
class FormationFollower : public eng::Component {
public:
    eng::Ref<SquadLeader> Leader;
    int Slot = 0;
    float Spacing = 2.5f;            // metres between neighbours in the wedge
    float FormationDistance = 9.0f;  // farther than this from the leader, the follower hurries
};

}  // namespace game::tactics
