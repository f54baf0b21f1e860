#pragma once
#include <vector>

#include "engine/core/object.h"

namespace game {

namespace tactics {
class SquadLeader;
class FormationFollower;
}  // namespace tactics

// Hands its list of followers to a squad leader when it is created.
class SquadMemberSetter : public eng::Component {
public:
    eng::Ref<tactics::SquadLeader> captain;
    std::vector<eng::Ref<tactics::FormationFollower>> squadMembers;
    void awake() override;
};

}  // namespace game
