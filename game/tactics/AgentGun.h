#pragma once
#include "engine/core/object.h"
#include "game/tactics/Units.h"

namespace game {
class AIproperties;
}

namespace game::tactics {

class TeamRecord;

// An agent's rifle: shots along a scattered ray from the muzzle, their damage to agents and to
// the human player, a visible bullet from the squad bullet pool per shot, and a few grenades.
class AgentGun : public eng::Component {
public:
    eng::Ref<AIproperties> Properties;  // the game's binding of this agent
    int BulletIndex = 0;                // bullet kind in the pool
    float DamageToAgents = 5;
    float DamageToPlayer = 1;
    bool AIteam = false;
    float Range = 80;
    float HeadChance = 0.15f;  // share of shots aimed at the head
    BurstFire Burst;
    AimModel Aim;
    eng::Ref<eng::GameObject> Muzzle;

    int GrenadeIndex = 9;  // grenade kind in the pool
    int Grenades = 2;
    float GrenadeDamage = 60;
    float GrenadeRadius = 4.5f;

    // One shot at the point with the given aim error; true when it struck an enemy.
    bool FireAt(eng::Vec3 point, float error_deg);
    // Lobs a grenade at the point; false when none is left or the pool gave none.
    bool ThrowGrenade(eng::Vec3 point);
    eng::Vec3 MuzzlePosition() const;

    int ShotsFired = 0;
    int ShotsHit = 0;
};

// A pooled tracer: flies from the muzzle to where the shot ended and hides itself.
class TacticalBullet : public eng::Component {
public:
    float Speed = 160.0f;
    void Launch(eng::Vec3 from, eng::Vec3 to);
    void update() override;

private:
    eng::Vec3 to_{0, 0, 0};
};

// A pooled grenade: a short lob, then a blast that hurts the thrower's enemies near it.
class TacticalGrenade : public eng::Component {
public:
    float FlightTime = 1.1f;
    float FuseAfterLanding = 0.6f;
    void Launch(eng::Vec3 from, eng::Vec3 to, const TeamRecord& thrower, float damage,
                float radius);
    void update() override;
    bool Exploded() const { return exploded_; }

private:
    void Explode();
    eng::Vec3 from_{0, 0, 0}, to_{0, 0, 0};
    float t_ = 0, damage_ = 0, radius_ = 0;
    int team_ = 0;
    std::vector<int> enemies_;
    eng::Ref<TeamRecord> thrower_;
    bool exploded_ = false;
};

}  // namespace game::tactics
