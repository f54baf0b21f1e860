#pragma once
#include "engine/core/object.h"

namespace game {

// Follows a target that moves under physics; finds the player by its tag when none is set.
class FollowTarget : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    bool autoTargetPlayer = true;
    float moveSpeed = 5;

    void start() override;
    void fixed_update() override;

protected:
    void FindTargetPlayer();
    void Follow(float deltaTime);
};

}  // namespace game
