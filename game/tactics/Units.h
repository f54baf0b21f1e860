#pragma once
// The small decisions of the squad tactical behaviour, each a pure function of its inputs so it
// can be tested alone: what an agent can see, whom it shoots, where it hides, how well it aims,
// when its trigger is down, where a follower stands and which behaviour wins the frame.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace game::tactics {

// ---- sight ----

// Inside the view cone (half-angle in degrees, on the ground plane and in height alike) and range.
bool InViewCone(eng::Vec3 eye, eng::Vec3 forward, eng::Vec3 point, float half_angle_deg,
                float range);

// ---- target choice ----

struct Contact {
    float distance = 0;
    bool visible = false;       // seen this look, not only reported
    bool attacking_me = false;  // hit me lately
    bool aiming_at_me = false;  // its current target is me
    bool is_current = false;    // the target I already have (a little loyalty stops flicking)
    float health_fraction = 1;  // 0..1
};
// Higher is more urgent. Threat counts more than distance; an unseen contact is only a lead.
float ThreatScore(const Contact& c, float range);
// Index of the best contact, or -1 when none is worth shooting at (none visible).
int PickTarget(const std::vector<Contact>& contacts, float range);

// ---- cover ----

struct CoverOption {
    float travel = 0;  // path length from the agent
    int threats = 0;   // known threats it was tested against
    int blocked = 0;   // of those, how many it hides the agent from when crouched
    int peekable = 0;  // of those, how many the agent sees when standing up there
    float nearest_threat = 1e9f;
    bool claimed = false;  // an ally holds it
};
// Protection from known enemies first, then a short way there; a spot next to an enemy, one
// that shows the agent to anyone, or one an ally holds is worth nothing.
float CoverScore(const CoverOption& c, float max_travel);
int BestCover(const std::vector<CoverOption>& options, float max_travel);

// ---- aim ----

// Aim error in degrees after a target has been in sight for `visible_for` seconds: it starts
// wide and shrinks towards `tightest` as the agent settles on the target.
struct AimModel {
    float widest = 7.0f;
    float tightest = 0.8f;
    float settle = 1.2f;  // seconds to lose about two thirds of the excess
    float ErrorDeg(float visible_for) const;
};
// A direction inside a cone of `error_deg` around `dir`, from two uniform draws in 0..1.
eng::Vec3 Scatter(eng::Vec3 dir, float error_deg, float u, float v);

// ---- trigger ----

// Bursts of a few shots with a pause between them.
class BurstFire {
public:
    int shots_per_burst = 4;
    float shot_interval = 0.12f;
    float pause = 0.9f;

    // Advances the clock; true when a shot is due now. `want` false lets the trigger go and
    // makes the next burst start at once when wanted again, once the pause is over.
    bool Tick(float dt, bool want);
    bool InBurst() const { return left_ > 0; }
    void Reset() {
        left_ = 0;
        wait_ = 0;
    }

private:
    int left_ = 0;
    float wait_ = 0;
};

// ---- formation ----

// Where follower `index` (0-based) stands around a leader: a wedge behind it, `spacing` apart.
eng::Vec3 FormationSlot(eng::Vec3 leader_pos, eng::Vec3 leader_forward, int index, float spacing);

// ---- behaviour choice (a utility scorer) ----

enum class Act { Idle, Follow, Investigate, Fight, TakeCover, Reposition, Advance };

struct Situation {
    bool has_target = false;
    bool target_visible = false;
    float target_unseen_for = 0;  // seconds since the target was last seen
    bool under_fire = false;      // hit in the last few seconds
    bool in_cover = false;        // standing on a cover spot
    bool cover_holds = true;      // that spot still hides the agent from the threats it knows
    bool flanked = false;         // a seen enemy has a clear line to the agent's crouch height
    bool cover_available = true;  // the cover finder has not just come up empty
    bool engaged = false;         // hunting, not merely defending
    bool can_be_alerted = true;
    bool has_leader = false;
    float leader_distance = 0;
    float formation_distance = 6;
    bool has_report = false;      // an ally told of an enemy not yet seen by this agent
    bool holds_position = false;  // no legs to move (speeds zeroed at a held node)
    float health_fraction = 1;
};

float ScoreIdle(const Situation& s);
float ScoreFollow(const Situation& s);
float ScoreInvestigate(const Situation& s);
float ScoreFight(const Situation& s);
float ScoreTakeCover(const Situation& s);
float ScoreReposition(const Situation& s);
float ScoreAdvance(const Situation& s);
// The behaviour with the highest score (ties go to the earlier one in Act order).
Act Choose(const Situation& s);
const char* ActName(Act a);

}  // namespace game::tactics
