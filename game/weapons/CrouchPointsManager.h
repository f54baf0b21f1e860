#pragma once
#include <vector>

#include "engine/core/object.h"

namespace eng {
class ParticleBurst;
}

namespace game {

// A cover point: a trigger tagged "CrouchPoint" where the player snaps into a crouch. Its
// particle marker shows while the player is within `DistanceMax` and more than 1 unit away.
class CrouchPointsManager : public eng::Component {
public:
    static inline eng::Registered<CrouchPointsManager> myScript;

    float DistanceMax = 12;
    eng::Ref<eng::GameObject> Target_;
    eng::Ref<eng::GameObject> TempTarget;
    float DistanceIs = 0;
    std::vector<eng::Ref<eng::ParticleBurst>> obj;

    static constexpr float kMarkerSize = 0.15f;
    static constexpr float kHideWithin = 1.0f;

    void awake() override;
    void start() override;
    void update() override;

private:
    void SetMarkerSize(float size);
};

}  // namespace game
