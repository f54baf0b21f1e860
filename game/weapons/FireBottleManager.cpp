/*
 * Carries a fire bottle from the hand to its burst. FireBottleActivate() makes the bottle and
 * clears the ready flag, a timed call releases and aims it, and SimulateProjectile() hands it to
 * the shared flight code with callbacks. The flag comes back when the bottle bursts, or at release
 * time if there is no bottle.
 */
#include "game/weapons/FireBottleManager.h"

#include "game/services/Services.h"
#include "game/weapons/FireBottleExposion.h"
#include "game/weapons/ThrowAim.h"
#include "game/weapons/ThrowArc.h"

namespace game {

void FireBottleManager::FireBottleActivate() {
    Is_FireBottleReady = false;
    CloneFireBottleObj = HoldProjectile(FireBottleObj, FireBottlePos, FireBottleParent);
    invoke("CheckFireBottleDestination", 0.6f, [this] { CheckFireBottleDestination(); });
}

void FireBottleManager::CheckFireBottleDestination() {
    if (!CloneFireBottleObj) {
        // Nothing to let go of (no template, or the bottle was removed in the hand).
        Is_FireBottleReady = true;
        return;
    }
    ReleaseProjectile(*CloneFireBottleObj);
    myTransform = CloneFireBottleObj;
    // Must come before the launch, which copies Target as its fallback.
    ThrowAimPoint(Target);
    SimulateProjectile();
}

void FireBottleManager::SimulateProjectile() {
    if (!CloneFireBottleObj) return;
    // The callbacks hold references and test them before use, since the thrower or the bottle may
    // be gone by the time they run.
    eng::Ref<FireBottleManager> self = this;
    eng::Ref<eng::GameObject> bottle = CloneFireBottleObj;
    FlightPlan plan;
    // Reads the thrower's present Target on each call, and the value from launch once the thrower
    // no longer exists.
    plan.target = [self, fallback = Target] { return self ? self->Target : fallback; };
    plan.RangeValue = RangeValue;
    plan.firingAngle = firingAngle;
    plan.gravity = gravity;
    plan.on_arc = [self](const ThrowArc& arc) {
        if (self) self->DistNew = arc.DistNew;
    };
    plan.on_burst = [bottle] {
        if (!bottle) return;
        if (auto* blast = bottle->get_component<FireBottleExposion>()) blast->Explosion_Call();
        services::PlayExplosionSound(bottle->transform().position());
    };
    LaunchProjectile(*CloneFireBottleObj, *this, "SimulateProjectile", std::move(plan));
}

}  // namespace game
