/*
 * Carries one throw from the hand to the blast. Activation creates the held projectile, binds it
 * to its thrower and schedules a check 0.6 s later; that check releases the projectile and passes
 * it to Launch, which describes the flight through callbacks. Grenade and petrol bomb follow
 * parallel paths that meet in Launch. The ready flag of the chosen kind drops on activation, and
 * this code raises it again only when no projectile exists at release time.
 */
#include "game/enemies/Enemy_GranedeManager.h"

#include "game/enemies/EnemyShooting.h"
#include "game/enemies/EnemyStatus.h"
#include "game/enemies/Enemy_GranadeExplosion.h"
#include "game/services/Services.h"
#include "game/weapons/ThrowArc.h"

namespace game {

void Enemy_GranedeManager::start() {
    Is_GrenadeReady = true;
    Is_PetrolBombReady = true;
    Target = eng::find_with_tag("Player");
    EnemyShooting_Script = get_component<EnemyShooting>();
    EnemyStatus_Script = get_component<EnemyStatus>();
}

void Enemy_GranedeManager::Enemy_GrenadeActivate() {
    // Looks the component up directly when the reference is still empty, so a throw does not
    // depend on start() having filled it.
    EnemyStatus* status =
        EnemyStatus_Script ? EnemyStatus_Script.get() : get_component<EnemyStatus>();
    if (!status) return;
    if (status->With_Grenade) {
        Is_GrenadeReady = false;
        CloneGrenadeObj = HoldProjectile(GrenadeObj, GrenadePos, GrenadeParent);
        Bind(CloneGrenadeObj, status);
        // The projectile stays in the hand for this delay, so the check must test again that it
        // exists.
        invoke("CheckDestFor_Grenade", 0.6f, [this] { CheckDestFor_Grenade(); });
    } else if (status->With_PetrolBomb) {
        Is_PetrolBombReady = false;
        ClonePetrolBombObj = HoldProjectile(PetrolBombObj, GrenadePos, PetrolBombParent);
        Bind(ClonePetrolBombObj, status);
        invoke("CheckDestFor_PetrolBomb", 0.6f, [this] { CheckDestFor_PetrolBomb(); });
    }
}

void Enemy_GranedeManager::Bind(const eng::Ref<eng::GameObject>& projectile, EnemyStatus* status) {
    // HoldProjectile may have given nothing; the delayed check then restores the ready flag.
    if (!projectile) return;
    if (auto* blast = projectile->get_component<Enemy_GranadeExplosion>()) {
        blast->EnemyG_Script = this;
        blast->EnemyStatus_Script = status;
    }
}

void Enemy_GranedeManager::CheckDestFor_Grenade() {
    if (!CloneGrenadeObj) {
        Is_GrenadeReady = true;  // nothing was made: the soldier can try again
        return;
    }
    ReleaseProjectile(*CloneGrenadeObj);
    myTransform_G = CloneGrenadeObj;
    SimulateProjectile_Grenade();
}

void Enemy_GranedeManager::CheckDestFor_PetrolBomb() {
    if (!ClonePetrolBombObj) {
        Is_PetrolBombReady = true;
        return;
    }
    ReleaseProjectile(*ClonePetrolBombObj);
    myTransform_P = ClonePetrolBombObj;
    SimulateProjectile_PetroleBomb();
}

void Enemy_GranedeManager::SimulateProjectile_Grenade() {
    Launch(CloneGrenadeObj, "SimulateProjectile_Grenade");
}

void Enemy_GranedeManager::SimulateProjectile_PetroleBomb() {
    Launch(ClonePetrolBombObj, "SimulateProjectile_PetroleBomb");
}

void Enemy_GranedeManager::Launch(eng::Ref<eng::GameObject> projectile, const char* routine) {
    if (!projectile) return;
    // The callbacks run later, during the flight, so they hold references and test them before use
    // instead of relying on a raw this.
    eng::Ref<Enemy_GranedeManager> self = this;
    FlightPlan plan;
    // Where the player stands one frame after release; the arc does not follow it afterwards.
    const eng::Vec3 fallback = projectile->transform().position();
    // With no player to aim at, the target is the projectile's own position at launch.
    plan.target = [self, fallback] {
        return self && self->Target ? self->Target->transform().position() : fallback;
    };
    plan.RangeValue = RangeValue;
    plan.firingAngle = firingAngle;
    plan.gravity = gravity;
    plan.on_arc = [self, projectile](const ThrowArc& arc) {
        if (!self) return;
        self->DistNew = arc.DistNew;
        // Heard where it will come down as it leaves the hand, while there is time to move.
        if (!self->Target || !projectile) return;
        const eng::Vec3 from = projectile->transform().position();
        eng::Vec3 to = self->Target->transform().position() - from;
        // Flattened so that distance and direction are measured along the ground; the landing
        // point keeps the release height.
        to.y = 0;
        const float far = glm::length(to);
        // Scales the flat offset to the arc's length: with the player 20 units away and DistNew
        // 15, the sound plays three quarters of the way there. The threshold avoids dividing by
        // zero when the player is directly above or below.
        const eng::Vec3 landing = far > 1e-3f ? from + to * (arc.DistNew / far) : from;
        services::PlayEffect("grenade_land", landing);
    };
    plan.on_burst = [projectile] {
        if (!projectile) return;
        if (auto* blast = projectile->get_component<Enemy_GranadeExplosion>())
            blast->Explosion_Call();
    };
    LaunchProjectile(*projectile, *this, routine, std::move(plan));
}

}  // namespace game
