/*
 * Turns trigger calls into shots and decides what each shot does to the object it strikes.
 * `Firing` leads to `Call_Fire`, at once or after a crouch delay, or, with an empty magazine, to a
 * reload request. `Call_Fire` casts a ray from the main camera and passes a struck object to
 * `ResolveHit`, which looks up its tag in two tables to pick target, damage and effect. `Firing`
 * clears `Is_ReadyToFire`, and `FiringTrue`, scheduled by shots and by `MagazineFill`, sets it
 * again. Independently, `update` casts the same ray every frame so that `TrackAim` can drive the
 * crosshair and health bar.
 */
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
#include "game/weapons/DamageTable.h"
#include "game/weapons/ShotTargets.h"

namespace game {

namespace {

// Shared by the shot ray and the aim ray, so the crosshair reacts only to objects a shot could
// reach.
constexpr float kShotRange = 1000.0f;

bool contains(const std::string& tag, const char* text) {
    return tag.find(text) != std::string::npos;
}

// Rotation that turns the up axis onto the surface normal.
eng::Quat up_to(const eng::Vec3& normal) {
    // A normal of almost no length cannot be normalised, so it is taken as straight up, which
    // gives no tilt.
    eng::Vec3 n = glm::length(normal) > 1e-6f ? glm::normalize(normal) : eng::vec3::up;
    return glm::rotation(eng::vec3::up, n);
}

float random_yaw() {
    return float(eng::Random::range(-90, 90));
}

void mark_crosshair(bool found) {
    if (Crosshair::myScript) Crosshair::myScript->ApplyColor(found);
}

enum class Match { Is, Contains };
enum class Lookup { Own, Up };  // the struck object only, or it and its ancestors

bool tag_matches(const std::string& tag, Match m, const char* text) {
    return m == Match::Is ? tag == text : contains(tag, text);
}

// The first live target of `kind` on `obj` (Own) or on it or its nearest ancestor with one (Up).
Damageable* find_target(const eng::GameObject& obj, TargetKind kind, Lookup lookup) {
    // The climb starts at the object itself, so Up also finds what Own would. Components are
    // picked by kind alone and their health is not looked at; callers that care ask `Alive()`.
    for (const eng::Transform* t = &obj.transform(); t; t = t->parent()) {
        for (Damageable* d : t->game_object().get_components<Damageable>())
            if (d->Kind() == kind) return d;
        if (lookup == Lookup::Own) break;
    }
    return nullptr;
}

// What a shot leaves where it strikes.
enum class Effect {
    None,
    Iron,           // iron impact, only where the target was found
    Concrete,       // concrete impact
    SoftBody,       // soft-body impact
    BloodHead,      // blood element 0, oriented to the surface
    BloodBody,      // blood element 5, upright
    BloodBodyRoll,  // blood element 5, upright and rolled 90 degrees
    BloodBox,       // blood element 5, oriented to the surface, before the damage
};

// How a shot resolves a collider's tag. The independent rows all apply where they match, in
// order; of the exclusive rows, the first whose tag matches.
struct ShotRow {
    Match match;
    const char* text;
    bool target;  // false: a plain surface, only the effect
    // Read only when `target` is set; rows for plain surfaces leave it at its default.
    TargetKind kind;
    Lookup lookup;
    // The row's suggestion only: the target's `PartStruck` may replace it, as a squad hit box does
    // from its head flag.
    HitPart part;
    Effect effect;
    bool bar;  // the last-hit bar shows the target after the damage
};

// Tanks and gun trucks have two rows each. A collider that carries the target itself matches both,
// taking the hull damage and then, if still alive, the mount damage. A child collider fails the
// Own lookup and takes only the mount damage.
constexpr ShotRow kIndependentRows[] = {
    {Match::Is, "Panzer", true, TargetKind::Tank, Lookup::Own, HitPart::Hull, Effect::Iron, true},
    {Match::Is, "Panzer", true, TargetKind::Tank, Lookup::Up, HitPart::Mount, Effect::Iron, true},
    {Match::Is, "GunTruck_Ammo", true, TargetKind::GunTruck, Lookup::Own, HitPart::Hull,
     Effect::Iron, true},
    {Match::Is, "GunTruck_Ammo", true, TargetKind::GunTruck, Lookup::Up, HitPart::Mount,
     Effect::Iron, true},
    {Match::Contains, "AirCraft", true, TargetKind::Bomber, Lookup::Own, HitPart::Whole,
     Effect::Iron, true},
    {Match::Contains, "Drone", true, TargetKind::Drone, Lookup::Own, HitPart::Whole, Effect::Iron,
     true},
    {Match::Contains, "Helicopter", true, TargetKind::Helicopter, Lookup::Own, HitPart::Whole,
     Effect::Iron, true},
    {Match::Contains, "HitBox", true, TargetKind::SquadSoldier, Lookup::Up, HitPart::Torso,
     Effect::BloodBox, false},
};

// Each text is matched exactly and appears once, so at most one row applies. With the present
// texts no tag matches a row in both tables.
constexpr ShotRow kExclusiveRows[] = {
    {Match::Is, "Enemy_Head", true, TargetKind::Soldier, Lookup::Up, HitPart::Head,
     Effect::BloodHead, true},
    {Match::Is, "Enemy_Spine", true, TargetKind::Soldier, Lookup::Up, HitPart::Torso,
     Effect::BloodBody, true},
    {Match::Is, "Enemy_Hip", true, TargetKind::Soldier, Lookup::Up, HitPart::Torso,
     Effect::BloodBody, true},
    {Match::Is, "Enemy_RightUpLeg", true, TargetKind::Soldier, Lookup::Up, HitPart::Limb,
     Effect::BloodBody, true},
    {Match::Is, "Enemy_RightLeg", true, TargetKind::Soldier, Lookup::Up, HitPart::Limb,
     Effect::BloodBody, true},
    {Match::Is, "Enemy_LeftArm", true, TargetKind::Soldier, Lookup::Up, HitPart::Limb,
     Effect::BloodBody, true},
    {Match::Is, "Enemy_LeftForeArm", true, TargetKind::Soldier, Lookup::Up, HitPart::Limb,
     Effect::BloodBody, true},
    {Match::Is, "Enemy_RightArm", true, TargetKind::Soldier, Lookup::Up, HitPart::Limb,
     Effect::BloodBody, true},
    {Match::Is, "Enemy_RightForeArm", true, TargetKind::Soldier, Lookup::Up, HitPart::Limb,
     Effect::BloodBody, true},
    {Match::Is, "Enemy_LeftLeg", true, TargetKind::Soldier, Lookup::Up, HitPart::Limb,
     Effect::BloodBodyRoll, true},
    {Match::Is, "Barrel_Exp", true, TargetKind::Barrel, Lookup::Up, HitPart::Whole, Effect::None,
     false},
    {Match::Is, "LandMine_Exp", true, TargetKind::LandMine, Lookup::Up, HitPart::Whole,
     Effect::None, false},
    {Match::Is, "Road", false, {}, Lookup::Own, HitPart::Whole, Effect::Concrete, false},
    {Match::Is, "Untagged", false, {}, Lookup::Own, HitPart::Whole, Effect::SoftBody, false},
    {Match::Is, "Vehicle", false, {}, Lookup::Own, HitPart::Whole, Effect::Iron, false},
};

// How aim tracking treats the object under the crosshair: the first row whose text the tag
// contains decides. Squad soldiers are marked only while alive and always show their bar;
// vehicles and aircraft are always marked and show each live target found; props are marked
// and leave the bar alone.
struct AimRow {
    const char* text;
    TargetKind kind;
    bool own;  // the target on the object itself
    bool up;   // then the one on it or its nearest ancestor
    // When set, the crosshair is marked before any lookup, so even an object without a target
    // counts.
    bool mark_when_dead;
    bool bar_when_dead;
};

// The two prop rows switch off both lookups, so they only mark the crosshair.
constexpr AimRow kAimRows[] = {
    {"HitBox", TargetKind::SquadSoldier, false, true, false, true},
    {"Panzer", TargetKind::Tank, true, true, true, false},
    {"GunTruck_Ammo", TargetKind::GunTruck, true, true, true, false},
    {"AirCraft", TargetKind::Bomber, true, false, true, false},
    {"Drone", TargetKind::Drone, true, false, true, false},
    {"Helicopter", TargetKind::Helicopter, true, false, true, false},
    {"Barrel_Exp", TargetKind::Barrel, false, false, true, false},
    {"LandMine_Exp", TargetKind::LandMine, false, false, true, false},
};

}  // namespace

void WeaponManger::awake() {
    // Each gun that wakes replaces the registered one, so code that shows a second gun must put
    // the earlier registration back, as `ActivateVulcan` does.
    myScript = this;
}

void WeaponManger::start() {
    // The field starts from the rifle's entry, so a sniper swaps in its own here. Any value set on
    // a sniper before this point is overwritten.
    if (Is_Sniper)
        _fDamageval =
            DamageFor(TargetKind::SquadSoldier, HitPart::Torso, WeaponKind::Sniper).pair.first;
}

// Does not test `Is_ReadyToFire` itself; a caller that wants the firing rate respected must check
// it first, as `SniperFire` does.
void WeaponManger::Firing() {
    Is_ReadyToFire = false;
    services::PlayBulletSound(transform().position());
    PlayerStates state =
        TPS_Controls::myScript ? TPS_Controls::myScript->PlayerState : PlayerStates::Idle;
    // The count rises in `Call_Fire`, not here, so a crouched shot is counted 0.25 s later. With
    // 30 rounds, a count of 29 still fires and 30 falls through to the reload.
    if (FiredBullets < MagazineSize) {
        if (state == PlayerStates::CrouchFiring)
            invoke("Call_Fire", 0.25f, [this] { Call_Fire(); });
        else
            Call_Fire();
        return;
    }
    // Empty magazine: the gun stays not ready until the reload refills it.
    if (!TPS_Controls::myScript) return;
    // A player already firing or reloading is left alone. Otherwise the argument follows the
    // stance: 2 when crouched, 1 in the remaining states.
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
    // Unlike the empty-magazine branch of `Firing`, the firing states do ask for a reload here,
    // because the player is normally still in one when the last round leaves. Only a reload
    // already under way is left alone.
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
    // Raised first, so the magazine tests below include this shot: with 30 rounds, the thirtieth
    // makes the count 30 and triggers the reload.
    FiredBullets += 1;
    // The body's recoil is drawn from this count.
    if (auto pc = TPS_Controls::myScript.ref(); pc && pc->CharacterAnim)
        pc->CharacterAnim->set_trigger("Fire");
    if (GameManager::myScript) GameManager::myScript->ShootedBulletCount += 1;
    if (MuzzleSplash && MuzzleSplashPos) {
        eng::Transform& at = MuzzleSplashPos->transform();
        eng::GameObject* flash = eng::instantiate(MuzzleSplash, at.position(), at.rotation(), &at);
        // The flash is a child of the muzzle, so a zero local position keeps it there as the gun
        // moves.
        if (flash) flash->transform().set_local_position(eng::vec3::zero);
        MuzzleSplashClone = flash;
    }
    if (Is_Sniper && PlayAreaManager::myScript) PlayAreaManager::myScript->ShowReloadRing();

    eng::Camera* cam = eng::Camera::main();
    eng::RaycastHit hit;
    bool struckSomething = false;
    // Without a main camera the shot counts as a miss, yet the round is still spent.
    if (cam) {
        eng::Transform& ct = cam->transform();
        struckSomething = eng::Physics::raycast(ct.position(), ct.forward(), hit, kShotRange);
    }
    if (!struckSomething || !hit.game_object) {
        // After a miss with rounds left the gun is ready again once `BulletDelay` has passed.
        // After a miss with the last round no such call is made here, and readiness comes from
        // `MagazineFill`.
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
        // The tracer is only for show, since the damage has already been dealt. It starts at the
        // gun, not the muzzle, and reaches the struck point in 0.1 s at any distance: 50 units
        // means 500 units per second.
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
    // The magazine is full at once, but a gun that was not ready stays so for another second.
    invoke("FiringTrue", 1.0f, [this] { FiringTrue(); });
}

void WeaponManger::SpawnImpact(const eng::Prefab& prefab, eng::GameObject& struck,
                               const eng::Vec3& point, const eng::Vec3& normal) {
    if (!prefab) return;
    // The quarter turn and random yaw are applied first, and the result is then tilted onto the
    // surface.
    eng::Quat rot = up_to(normal) * eng::euler(90.0f, random_yaw(), 0.0f);
    eng::GameObject* fx = eng::instantiate(prefab, point, rot);
    // Parenting the mark to the struck object lets it travel with a moving vehicle.
    if (fx) fx->transform().set_parent(&struck.transform(), true);
    ImpactClone = fx;
}

void WeaponManger::SpawnBloodOriented(int element, const eng::Vec3& point,
                                      const eng::Vec3& normal) {
    // A list that is too short or an empty slot spawns nothing; element 5 needs at least six
    // entries. Negative values are not tested for, so callers must pass zero or more.
    if (element >= int(Impacts_Blood.size()) || !Impacts_Blood[size_t(element)]) return;
    // The yaw turns about the up axis before that axis is laid on the normal, so the splash spins
    // about the normal and stays flush with the surface.
    eng::Quat rot = up_to(normal) * eng::euler(0.0f, random_yaw(), 0.0f);
    ImpactClone = eng::instantiate(Impacts_Blood[size_t(element)], point, rot);
}

void WeaponManger::SpawnBloodUpright(int element, const eng::Vec3& point, float roll) {
    if (element >= int(Impacts_Blood.size()) || !Impacts_Blood[size_t(element)]) return;
    // The surface normal plays no part here, and like the oriented blood the splash is not
    // parented, so it stays put when the body moves.
    ImpactClone = eng::instantiate(Impacts_Blood[size_t(element)], point,
                                   eng::euler(0.0f, random_yaw(), roll));
}

float WeaponManger::Amount(TargetKind kind, HitPart part) const {
    // The squad's body damage is the gun's own field, which a sniper raises when it starts.
    if (kind == TargetKind::SquadSoldier && part != HitPart::Head) return _fDamageval;
    // Everything else, a squad soldier's head hit included, is rolled from the damage table for
    // this gun's bullet.
    return DamageFor(kind, part, Is_Sniper ? WeaponKind::Sniper : WeaponKind::Rifle).Roll();
}

void WeaponManger::SpawnEffect(int effect, eng::GameObject& struck, const eng::Vec3& point,
                               const eng::Vec3& normal) {
    // `Effect` is private to this source file, so the header can only declare the parameter as an
    // int; it is cast back here.
    switch (Effect(effect)) {
        case Effect::None:
            break;
        case Effect::Iron:
            SpawnImpact(Imapact_Iron, struck, point, normal);
            break;
        case Effect::Concrete:
            SpawnImpact(Imapact_Concrete, struck, point, normal);
            break;
        case Effect::SoftBody:
            SpawnImpact(Imapact_SoftBody, struck, point, normal);
            break;
        case Effect::BloodHead:
            SpawnBloodOriented(0, point, normal);
            break;
        case Effect::BloodBody:
            SpawnBloodUpright(5, point, 0);
            break;
        case Effect::BloodBodyRoll:
            SpawnBloodUpright(5, point, 90);
            break;
        case Effect::BloodBox:
            SpawnBloodOriented(5, point, normal);
            break;
    }
}

// A shot on "Enemy_Head" matches no independent row, then the first exclusive one: the lookup
// climbs to the soldier, head damage is applied, the hit is reported, the bar is shown and blood
// element 0 is spawned.
void WeaponManger::ResolveHit(eng::GameObject& struck, const eng::Vec3& point,
                              const eng::Vec3& normal) {
    // The rows test the tag the collider had when struck, whatever the hits do to it.
    const std::string tag = struck.tag;
    auto apply = [&](const ShotRow& row) {
        // The "Vehicle" row gets its iron mark here, without needing a target as other iron rows
        // do.
        if (!row.target) {
            SpawnEffect(int(row.effect), struck, point, normal);
            return;
        }
        // A squad hit box bleeds before the hit reaches the soldier, dead or alive.
        if (row.effect == Effect::BloodBox) SpawnEffect(int(row.effect), struck, point, normal);
        Damageable* target = find_target(struck, row.kind, row.lookup);
        if (target) {
            // Settled before the damage is worked out, so that the amount, the hit and the
            // head-shot count all use the same part.
            const HitPart part = target->PartStruck(row.part);
            // Taken before the damage, because afterwards a fresh kill and a hit on a corpse look
            // alike. The kill flag is true only for the hit that takes the soldier from alive to
            // dead.
            const bool standing = target->Alive();
            // A wreck or a dead squad soldier refuses the hit, which skips the reports and the
            // bar; a wreck still gets its iron mark because it was found.
            if (target->TakeDamage(Hit{Amount(row.kind, part), part, false})) {
                if (row.kind == TargetKind::Soldier)
                    CombatFeedback::ReportHit(part == HitPart::Head, standing && !target->Alive());
                // Counts every head hit that a living squad soldier takes, whether or not it
                // kills.
                if (row.kind == TargetKind::SquadSoldier && part == HitPart::Head &&
                    PlayAreaManager::myScript)
                    PlayAreaManager::myScript->_iHeadShotCount += 1;
                if (row.bar) ShowHealthBar(*target);
            }
        }
        // Iron impacts mark a vehicle that was found; blood marks a body part in any case.
        if (row.effect == Effect::BloodBox || (row.effect == Effect::Iron && !target)) return;
        SpawnEffect(int(row.effect), struck, point, normal);
    };
    for (const ShotRow& row : kIndependentRows)
        if (tag_matches(tag, row.match, row.text)) apply(row);
    for (const ShotRow& row : kExclusiveRows)
        if (tag_matches(tag, row.match, row.text)) {
            // Stopping after this row is what makes the table exclusive; a later row with an
            // overlapping text would never be reached.
            apply(row);
            break;
        }
}

void WeaponManger::TrackAim(eng::GameObject* struck) {
    if (struck) {
        for (const AimRow& row : kAimRows) {
            // The tag only has to contain the text, and the first matching row ends the search, so
            // a more specific text must come before a broader one.
            if (!contains(struck->tag, row.text)) continue;
            if (row.mark_when_dead) mark_crosshair(true);
            auto show = [&](Damageable* target) {
                if (!target) return;
                if (target->Alive() && !row.mark_when_dead) mark_crosshair(true);
                if (target->Alive() || row.bar_when_dead) ShowHealthBar(*target);
            };
            if (row.own) show(find_target(*struck, row.kind, Lookup::Own));
            // On a child collider the first lookup finds nothing and this one climbs to the
            // vehicle. On the vehicle's own collider both find the same target, and its bar is
            // shown twice with the same result.
            if (row.up) show(find_target(*struck, row.kind, Lookup::Up));
            return;
        }
    }
    // Reached when the ray struck nothing or the tag matches no row.
    mark_crosshair(false);
    ClearHealthBar();
    // Open sky leaves the mesh alone; only aim resting on an unlisted object sends mesh 0 to the
    // enemy found through `TempObj`, and a dead enemy keeps the mesh it has.
    if (struck && TempObj) {
        auto* enemy = TempObj->get_component_in_parent<EnemyShotTarget>();
        if (enemy && enemy->currentHealth > 0) enemy->ChangeMeshTo(0);
    }
}

void WeaponManger::update() {
    eng::Camera* cam = eng::Camera::main();
    // With no main camera the crosshair and bar keep their last state.
    if (!cam) return;
    eng::Transform& ct = cam->transform();
    eng::RaycastHit hit;
    const bool found = eng::Physics::raycast(ct.position(), ct.forward(), hit, kShotRange);
    // `hit` is read only after a strike, since a miss may leave it unfilled; null stands for
    // nothing under the crosshair.
    TrackAim(found ? hit.game_object : nullptr);
}

}  // namespace game
