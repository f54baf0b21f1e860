#pragma once
#include "engine/core/object.h"

namespace game {

// Turns a finger drag into look angles: the whole screen is 180 degrees across, 90 up.
class CamTouchInput : public eng::Component {
public:
    static inline eng::Registered<CamTouchInput> myScript;

    float FingerId = 0;
    eng::Vec3 FirstTouchPoint{0, 0, 0};
    eng::Vec3 SecondTouchPoint{0, 0, 0};
    eng::Vec3 TocuhValue{0, 0, 0};
    eng::Vec3 TempValues{0, 0, 0};
    bool Is_TouchedAnother = false;
    int TouchCountNo = 0;

    void awake() override { myScript = this; }
    void update() override;
    void UpdateZero() {}
};

}  // namespace game
