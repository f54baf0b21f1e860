#pragma once
#include "engine/core/object.h"
#include "game/player/FollowTarget.h"

namespace game {

// A rig whose camera hangs under a tilting pivot (the camera's grandparent).
class Pivot : public FollowTarget {
public:
    eng::Ref<eng::GameObject> cam;
    eng::Ref<eng::GameObject> pivot;
    eng::Vec3 lastTargetPosition{0, 0, 0};

    void awake() override;
};

}  // namespace game
