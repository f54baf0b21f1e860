#pragma once
// What a player's shot may strike. Each kind of target is found by its
// component on the struck collider (or an ancestor); the concrete vehicles, aircraft, hazards and
// squad hit boxes derive from these bases and keep the health fields named here.
#include "engine/core/object.h"

namespace game {

// Enemy soldier's health and damage entry (derived: EnemyStatus). ValueFrom is 1 for a head hit.
class EnemyShotTarget : public eng::Component {
public:
    float currentHealth = 100;
    virtual void ApplyDamage(float amount, int ValueFrom) = 0;
    virtual void ChangeMeshTo(int Value) = 0;
};

// Tank (derived: PanzerManager).
class PanzerTarget : public eng::Component {
public:
    float Panzer_Health = 100;
    virtual void ApplyDamage(int DamageValue) = 0;
};

// Gun truck (derived: VehicleAmmoManager).
class GunTruckTarget : public eng::Component {
public:
    float Vehicle_Health = 100;
    virtual void ApplyDamage(int DamageValue) = 0;
};

// Bomber (derived: AircraftTest).
class BomberTarget : public eng::Component {
public:
    float Plane_Health = 100;
    virtual void ApplyDamage(int DamageValue) = 0;
};

// Drone (derived: DroneManager).
class DroneTarget : public eng::Component {
public:
    float DroneHealth = 100;
    virtual void ApplyDamage(int DamageValue) = 0;
};

// Helicopter (derived: HelicopterManager).
class HelicopterTarget : public eng::Component {
public:
    float HelicopterHealth = 100;
    virtual void ApplyDamage(int DamageValue) = 0;
};

// Explosive barrel (derived: BarrelManager).
class BarrelTarget : public eng::Component {
public:
    virtual void Explosion_Call() = 0;
};

// Land mine (derived: LandMineManager).
class LandMineTarget : public eng::Component {
public:
    virtual void Explosion_Call() = 0;
};

// A squad soldier's hit box; the soldier's health lives in the tactical behaviour.
class SquadHitBoxTarget : public eng::Component {
public:
    bool IsHead = false;
    virtual float SoldierHealth() const = 0;
    // `shot` tells the tactical behaviour whether to count the hit as a shot.
    virtual void DamageSoldier(float amount, bool shot) = 0;
};

}  // namespace game
