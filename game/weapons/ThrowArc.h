#pragma once
// The ballistic throw shared by the player's and the soldiers' throwers: the projectile is held
// in the hand, let go, and flown along an arc computed for a flat path to its landing point.
#include <functional>

#include "engine/core/object.h"

namespace game {

struct ThrowArc {
    float DistNew = 0;  // distance flown: the landing point's, at most the range
    float Vx = 0;       // along the projectile's facing
    float Vy = 0;       // up, at release
    float Time = 0;     // flight time

    // With 45 degrees and 9.8: Vx = Vy = sqrt(4.9 x distance), Time = sqrt(distance / 4.9).
    static ThrowArc Compute(float distance, float firingAngle, float gravity);
};

// A projectile from `prefab` at `pos`, held at the origin of `hand`; null without a template.
eng::GameObject* HoldProjectile(const eng::Prefab& prefab, const eng::Ref<eng::GameObject>& pos,
                                const eng::Ref<eng::GameObject>& hand);

// Lets go of a held projectile: out of the hand, no rotation, its trail drawn for 1.5 s.
void ReleaseProjectile(eng::GameObject& projectile);

// Sets the trail time of every trail on the projectile.
void SetTrailTime(eng::GameObject& projectile, float seconds);

struct FlightPlan {
    std::function<eng::Vec3()> target;  // the landing point, read one frame after release
    float RangeValue = 30;
    float firingAngle = 45;
    float gravity = 9.8f;
    std::function<void(const ThrowArc&)> on_arc;  // the arc once computed
    std::function<void()> on_burst;               // at the end of the flight
};

// The flight: waits a frame, computes the arc, turns the projectile towards the landing point
// and moves it each frame in its own axes until the flight time is up; then its trail stops and
// `on_burst` runs. Ends early if the projectile is removed. The projectile passes through
// whatever lies on its way.
eng::Routine FlyProjectile(eng::Ref<eng::GameObject> projectile, FlightPlan plan);

// Starts the flight on the projectile itself, so a throw in the air finishes even when its
// thrower is gone; falls back to `thrower` for a projectile without components.
void LaunchProjectile(eng::GameObject& projectile, eng::Component& thrower, const char* name,
                      FlightPlan plan);

}  // namespace game
