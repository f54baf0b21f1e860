#pragma once
#include "engine/core/object.h"

namespace game {

// Draws the eye to a button: delayTime after each enable, a repeating scale punch, unless the
// button is not at its rest scale of exactly 1 then.
class ButtonHighLightScript : public eng::Component {
public:
    float changeAmount = 0.1f;
    float totalTime = 0.25f;
    float delayTime = 2;
    bool isLocal = false;

    void on_enable() override;

private:
    void HighLight();
};

}  // namespace game
