#pragma once
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "game/tactics/Units.h"

namespace game::tactics {

class TeamRecord;

// The agent's brain. A few times a second it looks around (view cone and line of sight), hears
// what its allies report, keeps the enemies it knows of, picks a target by threat and distance
// and lets the utility scorer choose what to do; every frame it moves, aims and fires by that
// choice. It works with the other parts on its object: TeamRecord, AgentHealth, AgentGun,
// AimRotation, AnimationDriver, CoverFinder (optional), FormationFollower (optional) and a
// NavAgent.
class Brain : public eng::Component {
public:
    enum IdleKind { None = 0, Search = 1, Patrol = 2, Wander = 3 };

    // The navigation speed the game reads and sets: the agent's walking speed. Running and
    // sprinting use their own speeds, and nothing moves while this is 0.
    class NavigationSpeed {
    public:
        float GetSpeed() const { return speed_; }
        void SetSpeed(float s) { speed_ = s < 0 ? 0 : s; }

    private:
        float speed_ = 3.0f;
    };

    // ---- what the game drives ----
    int IdleBehaviour = Search;
    std::vector<eng::Ref<eng::GameObject>>
        PatrolNodes;              // walked in order; the first may be replaced
    float WanderDistance = 3.0f;  // how far each wander step goes
    float RunSpeed = 5.0f;
    float SprintSpeed = 6.2f;
    NavigationSpeed Navigation;
    float SideOffsetLeft = 0.8f;  // how far the agent steps aside while firing in the open
    float SideOffsetRight = 0.8f;
    bool IsRunning = false;

    void CancelOverride();
    void SetIdleBehaviour(int kind) { IdleBehaviour = kind; }
    void ReloadDefaultBehaviours();
    void StartEngaging();
    void EndEngaging();
    void DropTarget();
    // An order that comes before everything but staying alive: go to the point and hold there.
    void OverrideMoveTo(eng::Vec3 point);

    // ---- tuning ----
    float SightRange = 45.0f;
    float ViewHalfAngle = 70.0f;  // degrees either side of the facing
    float HearRange = 7.0f;       // closer than this, an enemy is noticed whatever the facing
    float ThinkPeriod = 0.2f;
    float ReportAge = 8.0f;     // how long a report from an ally stays worth acting on
    float ForgetAfter = 10.0f;  // an unseen target is let go after this
    int MaxSightChecks = 6;     // line-of-sight tests per look

    // ---- what the agent is doing (for the game, tests and logs) ----
    Act Current() const { return act_; }
    bool Engaged() const { return engaged_; }
    bool InCover() const { return in_cover_; }
    bool Dead() const { return dead_; }
    bool Peeking() const { return peeking_; }
    TeamRecord* Target() const;
    bool TargetVisible() const { return target_visible_; }
    // Enemies the agent saw in its last look.
    int VisibleEnemies() const { return visible_count_; }
    eng::Vec3 EyePosition() const;

    // Told by the agent's health.
    void OnHit(TeamRecord* from);
    void OnDeath();

    void start() override;
    void update() override;

private:
    struct Known {
        eng::Ref<TeamRecord> who;
        eng::Vec3 position{0, 0, 0};
        float seen_at = -100;
        bool visible = false;
    };

    void Sense();
    void Decide();
    void Enter(Act a);
    void Perform(float dt);
    void DoIdle();
    void DoFollow();
    void DoFight(float dt);
    void MoveTo(eng::Vec3 p, bool run, float repath = 0.5f);
    void Stop();
    void Fire(float dt, bool moving);
    bool Arrived(float within) const;
    std::vector<eng::Vec3> ThreatEyes() const;
    Situation Read() const;
    float Now() const;
    float EffectiveSpeed();
    Known* FindKnown(const TeamRecord* r);

    std::vector<Known> known_;
    eng::Ref<TeamRecord> target_;
    bool target_visible_ = false;
    float target_seen_at_ = -100;
    float visible_since_ = -100;  // the current target has been in sight since then
    int visible_count_ = 0;
    bool engaged_ = false;
    bool dead_ = false;
    Act act_ = Act::Idle;
    float think_left_ = 0;

    // Movement
    std::optional<eng::Vec3> override_;
    eng::Vec3 goal_{0, 0, 0};
    bool has_goal_ = false;
    bool run_ = false;
    float goal_set_at_ = -100;
    size_t patrol_next_ = 0;
    eng::Vec3 home_{0, 0, 0};
    float idle_wait_until_ = 0;

    // Cover
    bool in_cover_ = false;
    bool cover_holds_ = true;
    bool flanked_ = false;
    float cover_failed_until_ = -100;
    bool peeking_ = false;
    float peek_switch_at_ = 0;
    float side_step_at_ = 0;
    float grenade_ready_at_ = 8;
};

}  // namespace game::tactics
