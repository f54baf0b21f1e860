#pragma once
#include "engine/core/object.h"

namespace eng {
class Collider;
}

namespace game {

// A vehicle shell's flight: it stays a child of its muzzle point and moves its local position
// towards a fixed end point `BulletRange` along the muzzle's forward (or backward) axis at
// `BulletSpeed`. Touching a solid collider hands over to the shell's own contact handling; other
// triggers (cover points, pickups, mounts) are passed through. A shell that meets nothing is
// removed once it reaches its end point, and no shell flies longer than `MaxFlightTime`.
class ShellFlight : public eng::Component {
public:
    float BulletSpeed = 40;   // units per second
    float BulletRange = 120;  // length of the flight path
    float MaxFlightTime = 10;

    void update() override;
    void on_trigger_enter(eng::Collider& other) override;

    // Removes the shell at the end of the frame.
    void Disable_Bullet();
    bool Spent() const { return spent_; }
    eng::Vec3 EndPoint() const;

protected:
    // +1: the end point lies along the muzzle's forward axis, -1: along its backward axis.
    virtual float FlightAxis() const = 0;
    virtual void Strike(eng::Collider& other) = 0;

private:
    float age_ = 0;
    bool spent_ = false;
};

}  // namespace game
