#pragma once
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "game/ui/eMOVE_MODE.h"

namespace game {

// Each enable, the element flies in from defaultValue away back to its place.
class MoveTweenAnim : public eng::Component {
public:
    eMOVE_MODE _moveMode = eMOVE_MODE::Up;
    float moveTime = 0.5f;
    float moveDelay = 0;
    float defaultValue = 1000;
    eng::Vec3 _InitialPosition{0, 0, 0};
    eng::tween::Ease tweenType = eng::tween::Ease::Spring;

    void on_enable() override;
};

}  // namespace game
