#include "game/weapons/WeaponManger.h"

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "game/hud/CombatFeedback.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/player/TPS_Controls.h"
#include "game/services/Services.h"
#include "game/weapons/Crosshair.h"
#include "game/weapons/EnemyHealthBar.h"
#include "game/weapons/ShotTargets.h"

namespace game {

namespace {

constexpr float kShotRange = 1000.0f;

bool contains(const std::string& tag, const char* text) {
    return tag.find(text) != std::string::npos;
}

// Rotation that turns the up axis onto the surface normal.
eng::Quat up_to(const eng::Vec3& normal) {
    eng::Vec3 n = glm::length(normal) > 1e-6f ? glm::normalize(normal) : eng::vec3::up;
    return glm::rotation(eng::vec3::up, n);
}

float random_yaw() {
    return float(eng::Random::range(-90, 90));
}

void show_bar(float health) {
    if (EnemyHealthBar::myScript) EnemyHealthBar::myScript->ShowBarPercentage(health / 100.0f);
}

void mark_crosshair(bool found) {
    if (Crosshair::myScript) Crosshair::myScript->ApplyColor(found);
}

// Applies a damage draw to a vehicle or aircraft that is still alive and shows its health.
template <class T>
void damage_target(T* target, float T::*health, float amount) {
    if (!target || target->*health <= 0) return;
    target->ApplyDamage(int(amount));
    show_bar(target->*health);
}

template <class T>
bool bar_if_alive(T* target, float T::*health) {
    if (!target || target->*health <= 0) return false;
    show_bar(target->*health);
    return true;
}

}  // namespace

void WeaponManger::awake() {
    myScript = this;
}

void WeaponManger::start() {
    if (Is_Sniper) _fDamageval = 100;
}

void WeaponManger::Firing() {
    Is_ReadyToFire = false;
    services::PlayBulletSound(transform().position());
    PlayerStates state =
        TPS_Controls::myScript ? TPS_Controls::myScript->PlayerState : PlayerStates::Idle;
    if (FiredBullets < MagazineSize) {
        if (state == PlayerStates::CrouchFiring)
            invoke("Call_Fire", 0.25f, [this] { Call_Fire(); });
        else
            Call_Fire();
        return;
    }
    // Empty magazine: the gun stays not ready until the reload refills it.
    if (!TPS_Controls::myScript) return;
    switch (state) {
        case PlayerStates::Firing:
        case PlayerStates::CrouchFiring:
        case PlayerStates::CrouchReloading:
        case PlayerStates::Reloading:
            return;
        case PlayerStates::Crouch:
            TPS_Controls::myScript->ReloadCall_In(2);
            return;
        default:
            TPS_Controls::myScript->ReloadCall_In(1);
    }
}

void WeaponManger::RequestReloadAfterShot() {
    auto* player = TPS_Controls::myScript.get();
    if (!player) return;
    switch (player->PlayerState) {
        case PlayerStates::CrouchFiring:
        case PlayerStates::Crouch:
            player->ReloadCall_In(2);
            break;
        case PlayerStates::CrouchReloading:
        case PlayerStates::Reloading:
            break;
        default:
            player->ReloadCall_In(1);
    }
}

void WeaponManger::Call_Fire() {
    FiredBullets += 1;
    // The body's recoil is drawn from this count.
    if (auto pc = TPS_Controls::myScript.ref(); pc && pc->CharacterAnim)
        pc->CharacterAnim->set_trigger("Fire");
    if (GameManager::myScript) GameManager::myScript->ShootedBulletCount += 1;
    if (MuzzleSplash && MuzzleSplashPos) {
        eng::Transform& at = MuzzleSplashPos->transform();
        eng::GameObject* flash = eng::instantiate(MuzzleSplash, at.position(), at.rotation(), &at);
        if (flash) flash->transform().set_local_position(eng::vec3::zero);
        MuzzleSplashClone = flash;
    }
    if (Is_Sniper && PlayAreaManager::myScript) PlayAreaManager::myScript->ShowReloadRing();

    eng::Camera* cam = eng::Camera::main();
    eng::RaycastHit hit;
    bool struckSomething = false;
    if (cam) {
        eng::Transform& ct = cam->transform();
        struckSomething = eng::Physics::raycast(ct.position(), ct.forward(), hit, kShotRange);
    }
    if (!struckSomething || !hit.game_object) {
        if (FiredBullets < MagazineSize)
            invoke("FiringTrue", BulletDelay, [this] { FiringTrue(); });
        else
            RequestReloadAfterShot();
        return;
    }
    const eng::Vec3 point = hit.point;
    ResolveHit(*hit.game_object, hit.point, hit.normal);
    if (BulletLine) {
        eng::Quat rot =
            MuzzleSplashPos ? MuzzleSplashPos->transform().rotation() : transform().rotation();
        eng::GameObject* tracer = eng::instantiate(BulletLine, transform().position(), rot);
        BulletLineClone = tracer;
        if (tracer) {
            eng::tween::Options o;
            o.time = 0.1f;
            o.ease = eng::tween::Ease::Linear;
            eng::tween::move_to(*tracer, point, o);
        }
    }
    if (FiredBullets >= MagazineSize) RequestReloadAfterShot();
    invoke("FiringTrue", BulletDelay, [this] { FiringTrue(); });
}

void WeaponManger::FiringTrue() {
    Is_ReadyToFire = true;
}

void WeaponManger::MagazineFill() {
    FiredBullets = 0;
    invoke("FiringTrue", 1.0f, [this] { FiringTrue(); });
}

void WeaponManger::SpawnImpact(const eng::Prefab& prefab, eng::GameObject& struck,
                               const eng::Vec3& point, const eng::Vec3& normal) {
    if (!prefab) return;
    eng::Quat rot = up_to(normal) * eng::euler(90.0f, random_yaw(), 0.0f);
    eng::GameObject* fx = eng::instantiate(prefab, point, rot);
    if (fx) fx->transform().set_parent(&struck.transform(), true);
    ImpactClone = fx;
}

void WeaponManger::SpawnBloodOriented(int element, const eng::Vec3& point,
                                      const eng::Vec3& normal) {
    if (element >= int(Impacts_Blood.size()) || !Impacts_Blood[size_t(element)]) return;
    eng::Quat rot = up_to(normal) * eng::euler(0.0f, random_yaw(), 0.0f);
    ImpactClone = eng::instantiate(Impacts_Blood[size_t(element)], point, rot);
}

void WeaponManger::SpawnBloodUpright(int element, const eng::Vec3& point, float roll) {
    if (element >= int(Impacts_Blood.size()) || !Impacts_Blood[size_t(element)]) return;
    ImpactClone = eng::instantiate(Impacts_Blood[size_t(element)], point,
                                   eng::euler(0.0f, random_yaw(), roll));
}

void WeaponManger::HitEnemy(eng::GameObject& struck, DamagePair rifle, DamagePair sniper,
                            int headShot) {
    // No health check: a hit on a dead soldier runs its death handling again.
    auto* enemy = struck.get_component_in_parent<EnemyShotTarget>();
    if (!enemy) return;
    const bool standing = enemy->currentHealth > 0;
    enemy->ApplyDamage(Pair(rifle, sniper).Draw(), headShot);
    CombatFeedback::ReportHit(headShot == 1, standing && enemy->currentHealth <= 0);
    show_bar(enemy->currentHealth);
}

void WeaponManger::ResolveHit(eng::GameObject& struck, const eng::Vec3& point,
                              const eng::Vec3& normal) {
    const std::string tag = struck.tag;

    // Vehicles and aircraft: independent checks; a hull that carries the component matches the
    // rows for the collider itself and for the component found upwards, so it takes two draws.
    if (tag == "Panzer") {
        if (auto* t = struck.get_component<PanzerTarget>()) {
            damage_target(t, &PanzerTarget::Panzer_Health, Pair({5, 10}, {20, 30}).Draw());
            SpawnImpact(Imapact_Iron, struck, point, normal);
        }
        if (auto* t = struck.get_component_in_parent<PanzerTarget>()) {
            damage_target(t, &PanzerTarget::Panzer_Health, Pair({5, 10}, {50, 80}).Draw());
            SpawnImpact(Imapact_Iron, struck, point, normal);
        }
    }
    if (tag == "GunTruck_Ammo") {
        if (auto* t = struck.get_component<GunTruckTarget>()) {
            damage_target(t, &GunTruckTarget::Vehicle_Health, DamagePair{20, 30}.Draw());
            SpawnImpact(Imapact_Iron, struck, point, normal);
        }
        if (auto* t = struck.get_component_in_parent<GunTruckTarget>()) {
            damage_target(t, &GunTruckTarget::Vehicle_Health, DamagePair{20, 30}.Draw());
            SpawnImpact(Imapact_Iron, struck, point, normal);
        }
    }
    if (contains(tag, "AirCraft")) {
        if (auto* t = struck.get_component<BomberTarget>()) {
            damage_target(t, &BomberTarget::Plane_Health, Pair({10, 20}, {50, 80}).Draw());
            SpawnImpact(Imapact_Iron, struck, point, normal);
        }
    }
    if (contains(tag, "Drone")) {
        if (auto* t = struck.get_component<DroneTarget>()) {
            damage_target(t, &DroneTarget::DroneHealth, Pair({20, 30}, {50, 80}).Draw());
            SpawnImpact(Imapact_Iron, struck, point, normal);
        }
    }
    if (contains(tag, "Helicopter")) {
        if (auto* t = struck.get_component<HelicopterTarget>()) {
            damage_target(t, &HelicopterTarget::HelicopterHealth, Pair({20, 30}, {50, 80}).Draw());
            SpawnImpact(Imapact_Iron, struck, point, normal);
        }
    }
    if (contains(tag, "HitBox")) {
        SpawnBloodOriented(5, point, normal);
        auto* box = struck.get_component_in_parent<SquadHitBoxTarget>();
        if (box && box->SoldierHealth() > 0) {
            if (box->IsHead) {
                box->DamageSoldier(100, false);
                if (PlayAreaManager::myScript) PlayAreaManager::myScript->_iHeadShotCount += 1;
            } else {
                box->DamageSoldier(_fDamageval, false);
            }
        }
    }

    // Enemy soldiers, hazards and plain surfaces: the first exact tag that matches.
    if (tag == "Enemy_Head") {
        HitEnemy(struck, {90, 100}, {100, 100}, 1);
        SpawnBloodOriented(0, point, normal);
    } else if (tag == "Enemy_Spine" || tag == "Enemy_Hip") {
        HitEnemy(struck, {30, 50}, {80, 90}, 0);
        SpawnBloodUpright(5, point, 0);
    } else if (tag == "Enemy_RightUpLeg" || tag == "Enemy_RightLeg" || tag == "Enemy_LeftArm" ||
               tag == "Enemy_LeftForeArm" || tag == "Enemy_RightArm" ||
               tag == "Enemy_RightForeArm") {
        HitEnemy(struck, {20, 30}, {80, 90}, 0);
        SpawnBloodUpright(5, point, 0);
    } else if (tag == "Enemy_LeftLeg") {
        HitEnemy(struck, {20, 30}, {80, 90}, 0);
        SpawnBloodUpright(5, point, 90);
    } else if (tag == "Barrel_Exp") {
        if (auto* b = struck.get_component_in_parent<BarrelTarget>()) b->Explosion_Call();
    } else if (tag == "LandMine_Exp") {
        if (auto* m = struck.get_component_in_parent<LandMineTarget>()) m->Explosion_Call();
    } else if (tag == "Road") {
        SpawnImpact(Imapact_Concrete, struck, point, normal);
    } else if (tag == "Untagged") {
        SpawnImpact(Imapact_SoftBody, struck, point, normal);
    } else if (tag == "Vehicle") {
        SpawnImpact(Imapact_Iron, struck, point, normal);
    }
}

void WeaponManger::TrackAim(eng::GameObject* struck) {
    if (!struck) {
        mark_crosshair(false);
        show_bar(0);
        return;
    }
    const std::string& tag = struck->tag;
    if (contains(tag, "HitBox")) {
        auto* box = struck->get_component_in_parent<SquadHitBoxTarget>();
        if (box) {
            if (box->SoldierHealth() > 0) mark_crosshair(true);
            show_bar(box->SoldierHealth());
        }
    } else if (contains(tag, "Panzer")) {
        mark_crosshair(true);
        bar_if_alive(struck->get_component<PanzerTarget>(), &PanzerTarget::Panzer_Health);
        bar_if_alive(struck->get_component_in_parent<PanzerTarget>(), &PanzerTarget::Panzer_Health);
    } else if (contains(tag, "GunTruck_Ammo")) {
        mark_crosshair(true);
        bar_if_alive(struck->get_component<GunTruckTarget>(), &GunTruckTarget::Vehicle_Health);
        bar_if_alive(struck->get_component_in_parent<GunTruckTarget>(),
                     &GunTruckTarget::Vehicle_Health);
    } else if (contains(tag, "AirCraft")) {
        mark_crosshair(true);
        bar_if_alive(struck->get_component<BomberTarget>(), &BomberTarget::Plane_Health);
    } else if (contains(tag, "Drone")) {
        mark_crosshair(true);
        bar_if_alive(struck->get_component<DroneTarget>(), &DroneTarget::DroneHealth);
    } else if (contains(tag, "Helicopter")) {
        mark_crosshair(true);
        bar_if_alive(struck->get_component<HelicopterTarget>(),
                     &HelicopterTarget::HelicopterHealth);
    } else if (contains(tag, "Barrel_Exp") || contains(tag, "LandMine_Exp")) {
        mark_crosshair(true);
    } else {
        mark_crosshair(false);
        show_bar(0);
        if (TempObj) {
            auto* enemy = TempObj->get_component_in_parent<EnemyShotTarget>();
            if (enemy && enemy->currentHealth > 0) enemy->ChangeMeshTo(0);
        }
    }
}

void WeaponManger::update() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    eng::Transform& ct = cam->transform();
    eng::RaycastHit hit;
    const bool found = eng::Physics::raycast(ct.position(), ct.forward(), hit, kShotRange);
    TrackAim(found ? hit.game_object : nullptr);
}

}  // namespace game
