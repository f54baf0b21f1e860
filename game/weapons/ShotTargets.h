#pragma once
// The damageable kinds as the player's shots and blasts see them. Each keeps its own health
// field and its own damage operation; the shared entry (Damageable) reads that field and routes
// a hit to that operation, so callers never need to know which kind they struck.
#include "game/weapons/Damageable.h"

namespace game {

// Enemy soldier (derived: EnemyStatus). ValueFrom is 1 for a head hit. A dead soldier still
// takes hits: each runs its death handling again.
class EnemyShotTarget : public Damageable {
public:
    float currentHealth = 100;
    virtual void ApplyDamage(float amount, int ValueFrom) = 0;
    virtual void ChangeMeshTo(int Value) = 0;

    TargetKind Kind() const override { return TargetKind::Soldier; }
    float Health() const override { return currentHealth; }
    bool TakeDamage(const Hit& hit) override {
        NoteHealth();
        ApplyDamage(hit.amount, hit.part == HitPart::Head ? 1 : 0);
        return true;
    }
};

// A vehicle or aircraft: its health lives in the field `Health` points at; a wreck takes no
// more hits. Damage reaches it in whole points.
template <TargetKind K>
class MachineTarget : public Damageable {
public:
    virtual void ApplyDamage(int DamageValue) = 0;

    TargetKind Kind() const override { return K; }
    bool TakeDamage(const Hit& hit) override {
        if (!Alive()) return false;
        NoteHealth();
        ApplyDamage(int(hit.amount));
        return true;
    }
};

// Tank (derived: PanzerManager).
class PanzerTarget : public MachineTarget<TargetKind::Tank> {
public:
    float Panzer_Health = 100;
    float Health() const override { return Panzer_Health; }
};

// Gun truck (derived: VehicleAmmoManager).
class GunTruckTarget : public MachineTarget<TargetKind::GunTruck> {
public:
    float Vehicle_Health = 100;
    float Health() const override { return Vehicle_Health; }
};

// Bomber (derived: AircraftTest).
class BomberTarget : public MachineTarget<TargetKind::Bomber> {
public:
    float Plane_Health = 100;
    float Health() const override { return Plane_Health; }
};

// Drone (derived: DroneManager).
class DroneTarget : public MachineTarget<TargetKind::Drone> {
public:
    float DroneHealth = 100;
    float Health() const override { return DroneHealth; }
};

// Helicopter (derived: HelicopterManager).
class HelicopterTarget : public MachineTarget<TargetKind::Helicopter> {
public:
    float HelicopterHealth = 100;
    float Health() const override { return HelicopterHealth; }
};

// A prop that goes off when struck, whatever the damage; it ignores every set-off after the
// first itself. One without a health field of its own counts as whole.
template <TargetKind K>
class ExplosiveTarget : public Damageable {
public:
    virtual void Explosion_Call() = 0;

    TargetKind Kind() const override { return K; }
    float Health() const override { return 100; }
    bool TakeDamage(const Hit&) override {
        Explosion_Call();
        return true;
    }
};

// Explosive barrel (derived: BarrelManager).
using BarrelTarget = ExplosiveTarget<TargetKind::Barrel>;

// Land mine (derived: LandMineManager).
using LandMineTarget = ExplosiveTarget<TargetKind::LandMine>;

// A squad soldier's hit box; the soldier's health lives in the tactical behaviour. The box's
// head flag, not its tag, says whether a hit is a head hit.
class SquadHitBoxTarget : public Damageable {
public:
    bool IsHead = false;
    virtual float SoldierHealth() const = 0;
    // `shot` tells the tactical behaviour whether to count the hit as a shot.
    virtual void DamageSoldier(float amount, bool shot) = 0;

    TargetKind Kind() const override { return TargetKind::SquadSoldier; }
    float Health() const override { return SoldierHealth(); }
    HitPart PartStruck(HitPart) const override { return IsHead ? HitPart::Head : HitPart::Torso; }
    bool TakeDamage(const Hit& hit) override {
        if (!Alive()) return false;
        NoteHealth();
        DamageSoldier(hit.amount, hit.shot);
        return true;
    }
};

}  // namespace game
