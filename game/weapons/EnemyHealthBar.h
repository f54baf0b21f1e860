#pragma once
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace game {

// The health bar of whatever the player last hit, as a fraction 0..1.
class EnemyHealthBar : public eng::Component {
public:
    static inline eng::Registered<EnemyHealthBar> myScript;

    eng::Ref<eng::Image> HealthBar;
    eng::Ref<eng::Image> HealthBarBG;

    void awake() override { myScript = this; }
    void ShowBarPercentage(float Value) {
        if (HealthBarBG) HealthBarBG->set_enabled(Value > 0);
        if (HealthBar) HealthBar->set_fill_amount(Value);
    }
};

}  // namespace game
