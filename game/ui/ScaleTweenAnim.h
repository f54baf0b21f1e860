#pragma once
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace game {

// Each enable (or only the first in the scene), the element pops up from nothing.
class ScaleTweenAnim : public eng::Component {
public:
    float AnimTime = 0.5f;
    float AnimDelay = 0;
    eng::Vec3 DefaultScaleValue{1, 1, 1};
    eng::tween::Ease tweenType = eng::tween::Ease::Spring;
    bool IsAnimOncePerSceneActive = false;
    int Animcount = 0;

    void on_enable() override;
};

}  // namespace game
