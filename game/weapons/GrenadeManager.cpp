/*
 * Takes a grenade from the hand to its burst in three steps: activation makes it and starts a
 * timer, the timed call lets go and aims, and the launch passes a flight plan to the shared
 * throwing code. Target and CloneGrenadeObj carry the throw between these steps.
 */
#include "game/weapons/GrenadeManager.h"

#include "game/services/Services.h"
#include "game/weapons/GrenadeExposion.h"
#include "game/weapons/ThrowAim.h"
#include "game/weapons/ThrowArc.h"

namespace game {

void GrenadeManager::GrenadeActivate() {
    // Cleared before the grenade is made; the grenade's own blast sets it again.
    Is_GrenadeReady = false;
    CloneGrenadeObj = HoldProjectile(GrenadeObj, GrenadePos, GrenadeParent);
    invoke("CheckGrenadeDestination", 0.6f, [this] { CheckGrenadeDestination(); });
}

void GrenadeManager::CheckGrenadeDestination() {
    if (!CloneGrenadeObj) {
        // Nothing to let go of (no template, or the grenade was removed in the hand).
        Is_GrenadeReady = true;
        return;
    }
    ReleaseProjectile(*CloneGrenadeObj);
    myTransform = CloneGrenadeObj;
    // Aiming happens at release, not at activation, so the view may still turn during the 0.6 s
    // hold.
    ThrowAimPoint(Target);
    SimulateProjectile();
}

void GrenadeManager::SimulateProjectile() {
    if (!CloneGrenadeObj) return;
    eng::Ref<GrenadeManager> self = this;
    // The callback keeps its own reference to this grenade, so a later change of CloneGrenadeObj
    // cannot redirect the burst.
    eng::Ref<eng::GameObject> grenade = CloneGrenadeObj;
    FlightPlan plan;
    plan.target = [self, fallback = Target] { return self ? self->Target : fallback; };
    plan.RangeValue = RangeValue;
    plan.firingAngle = firingAngle;
    plan.gravity = gravity;
    plan.on_arc = [self](const ThrowArc& arc) {
        if (self) self->DistNew = arc.DistNew;
    };
    plan.on_burst = [grenade] {
        if (!grenade) return;
        if (auto* blast = grenade->get_component<GrenadeExposion>()) blast->Explosion_Call();
        // Reading the position after the blast works because the grenade is destroyed a second
        // later, not at once.
        services::PlayExplosionSound(grenade->transform().position());
    };
    LaunchProjectile(*CloneGrenadeObj, *this, "SimulateProjectile", std::move(plan));
}

}  // namespace game
