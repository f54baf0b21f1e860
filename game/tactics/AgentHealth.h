#pragma once
#include <vector>

#include "engine/core/object.h"
#include "game/weapons/ShotTargets.h"

namespace game::tactics {

class AgentHitBox;
class TeamRecord;

// An agent's health, hit boxes and death. Health is on the common 100-is-full scale; the squad
// balancing may hand an agent more.
class AgentHealth : public eng::Component {
public:
    float health = 100;
    bool AIteam = false;
    std::vector<eng::Ref<AgentHitBox>> HitBoxes;  // the hit boxes below the agent, at awake
    float FallTime = 0.7f;                        // seconds the body takes to hit the ground

    // `shot` counts the hit as a shot at the agent (it then knows where it came from).
    void Damage(float amount, bool shot, TeamRecord* from = nullptr);
    bool Dead() const { return dead_; }
    float Fraction() const;
    float FullHealth() const;  // the most health the agent has had
    float LastHitTime() const { return last_hit_; }
    eng::Ref<TeamRecord> LastAttacker() const { return attacker_; }

    void awake() override;
    void start() override;

private:
    void Die();
    bool dead_ = false;
    float top_ = 100;  // the most health the agent had, for the fraction
    float last_hit_ = -100;
    eng::Ref<TeamRecord> attacker_;
};

// One box of an agent's body that shots resolve ("HitBox" tag). A head box counts double for
// the agents' own guns.
class AgentHitBox : public SquadHitBoxTarget {
public:
    bool AIteam = false;
    eng::Ref<AgentHealth> Health;

    float SoldierHealth() const override;
    float FullHealth() const override;
    void DamageSoldier(float amount, bool shot) override;
    void awake() override;
};

}  // namespace game::tactics
