#pragma once
// Small visual behaviours of the air units: spinning rotors, the flying bullets of their shots,
// smoke once damaged and a bomber's model turned the way it flies.
#include <functional>

#include "engine/core/object.h"

namespace game {

class AircraftTest;

// Spins its object about a local axis.
class RotorSpin : public eng::Component {
public:
    eng::Vec3 Axis{0, 1, 0};
    float DegreesPerSecond = 1440;
    void update() override;
};

// A visual bullet: flies along its forward and goes after a short life.
class AirBullet : public eng::Component {
public:
    float Speed = 70;
    float Life = 0.3f;
    void start() override;
    void update() override;
};

// Shows `Smoke` while the unit's health is below `Below`.
class AirDamageSmoke : public eng::Component {
public:
    eng::Ref<eng::GameObject> Smoke;
    float Below = 60;
    std::function<float()> Health;
    void update() override;
};

// Turns the bomber's model (its object) towards the way the plane moves, banking in turns,
// while the plane flies; the plane's own turn is what its runs are judged by.
class AirHeading : public eng::Component {
public:
    eng::Ref<AircraftTest> Plane;
    float TurnRate = 4;  // how fast the model catches up, per second
    void start() override;
    void late_update() override;

private:
    eng::Vec3 last_{0, 0, 0};
    float yaw_ = 0, bank_ = 0;
};

}  // namespace game
