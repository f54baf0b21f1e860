/*
 * Holds the arithmetic behind an agent's decisions. Contacts and cover options are turned into
 * scores, and the pickers return the index of the highest or -1. Aim error shrinks with time in
 * sight and feeds a scatter cone, while BurstFire is the one piece that carries state between
 * calls. The Score functions for behaviours share one scale, roughly 0 to 1, and Choose compares
 * them directly, so changing one constant can shift the order among all of them.
 */
#include "game/tactics/Units.h"

#include <algorithm>
#include <cmath>

namespace game::tactics {

bool InViewCone(eng::Vec3 eye, eng::Vec3 forward, eng::Vec3 point, float half_angle_deg,
                float range) {
    eng::Vec3 d = point - eye;
    float dist = glm::length(d);
    if (dist > range) return false;
    // A point at the eye itself has no direction; it counts as seen, and the division below is
    // avoided.
    if (dist < 1e-4f) return true;
    float f = glm::length(forward);
    if (f < 1e-6f) return false;
    float cosang = glm::dot(d / dist, forward / f);
    // Cosine falls as the angle grows, hence >=. A half angle of 60 degrees accepts a cosine of
    // 0.5 or more.
    return cosang >= std::cos(half_angle_deg * eng::kDeg2Rad);
}

float ThreatScore(const Contact& c, float range) {
    // 10 m at a range of 40 m gives 0.75; at the range or beyond it gives 0.
    float nearness = range > 0 ? std::clamp(1.0f - c.distance / range, 0.0f, 1.0f) : 0.0f;
    // An unseen contact reaches 0.1 at most and a seen one starts at 1, so the two groups cannot
    // overlap.
    if (!c.visible) return 0.1f * nearness;
    float s = 1.0f + 1.5f * nearness;
    if (c.attacking_me) s += 1.5f;
    if (c.aiming_at_me) s += 0.8f;
    if (c.is_current) s += 0.4f;
    s += 0.3f * (1.0f - std::clamp(c.health_fraction, 0.0f, 1.0f));
    return s;
}

int PickTarget(const std::vector<Contact>& contacts, float range) {
    int best = -1;
    float best_score = 0;
    for (size_t i = 0; i < contacts.size(); ++i) {
        if (!contacts[i].visible) continue;
        float s = ThreatScore(contacts[i], range);
        // The strict comparison leaves a tie with the earlier contact.
        if (best < 0 || s > best_score) best = int(i), best_score = s;
    }
    return best;
}

float CoverScore(const CoverOption& c, float max_travel) {
    // Any one of these rules a spot out, however well it hides. Travel exactly at the limit is
    // still allowed.
    if (c.claimed || c.travel > max_travel || c.nearest_threat < 3.0f) return 0;
    float near = max_travel > 0 ? 1.0f - c.travel / max_travel : 0.0f;
    // With nobody known to hide from, the shorter way wins.
    if (c.threats == 0) return 0.5f + near;
    if (c.blocked == 0) return 0;
    float t = float(c.threats);
    // Three threats, two blocked, one of them peekable, 8 m of travel out of 32: 1.33 + 0.17 +
    // 0.75 = 2.25. Dividing by the threat count keeps the first two terms comparable between
    // fights of different size.
    return 2.0f * float(c.blocked) / t + 0.5f * float(c.peekable) / t + near;
}

int BestCover(const std::vector<CoverOption>& options, float max_travel) {
    int best = -1;
    float best_score = 0;
    for (size_t i = 0; i < options.size(); ++i) {
        float s = CoverScore(options[i], max_travel);
        // Starting from 0 with a strict comparison means a worthless option is never returned; -1
        // says there is none.
        if (s > best_score) best = int(i), best_score = s;
    }
    return best;
}

float AimModel::ErrorDeg(float visible_for) const {
    float t = std::max(0.0f, visible_for);
    // With the defaults the error is 7 degrees at first sight and about 3.1 after 1.2 s. The lower
    // bound on settle prevents a division by zero.
    return tightest + (widest - tightest) * std::exp(-t / std::max(settle, 1e-3f));
}

eng::Vec3 Scatter(eng::Vec3 dir, float error_deg, float u, float v) {
    float len = glm::length(dir);
    if (len < 1e-6f) return dir;
    eng::Vec3 d = dir / len;
    // A nearly vertical direction is almost parallel to up, and their cross product would be too
    // short to normalize reliably.
    eng::Vec3 helper = std::abs(d.y) < 0.9f ? eng::vec3::up : eng::vec3::right;
    eng::Vec3 b1 = glm::normalize(glm::cross(helper, d));
    // Already unit length, as d and b1 are perpendicular unit vectors.
    eng::Vec3 b2 = glm::cross(d, b1);
    // sqrt spreads the shots evenly over the cone's disc instead of bunching them at its centre.
    float a = error_deg * eng::kDeg2Rad * std::sqrt(std::clamp(u, 0.0f, 1.0f));
    float phi = 2.0f * eng::kPi * v;
    return glm::normalize(d * std::cos(a) +
                          (b1 * std::cos(phi) + b2 * std::sin(phi)) * std::sin(a));
}

bool BurstFire::Tick(float dt, bool want) {
    // Runs with the trigger up too, so a pause passes while the agent is not firing.
    wait_ -= dt;
    if (!want) {
        // Letting go in the middle of a burst still costs the pause.
        if (left_ > 0) {
            left_ = 0;
            wait_ = std::max(wait_, pause);
        }
        return false;
    }
    if (wait_ > 0) return false;
    // At least one shot, or the decrement below would take left_ under zero.
    if (left_ == 0) left_ = std::max(1, shots_per_burst);
    --left_;
    // By default a burst fires at about 0, 0.12, 0.24 and 0.36 s, then rests for 0.9 s. The wait
    // is set afresh, so a long frame yields one shot, not several.
    wait_ = left_ > 0 ? shot_interval : pause;
    return true;
}

eng::Vec3 FormationSlot(eng::Vec3 leader_pos, eng::Vec3 leader_forward, int index, float spacing) {
    eng::Vec3 f{leader_forward.x, 0, leader_forward.z};
    // A leader looking straight up or down has no heading on the ground, so a fixed one is used.
    f = glm::length(f) > 1e-5f ? glm::normalize(f) : eng::vec3::forward;
    eng::Vec3 r = glm::cross(eng::vec3::up, f);
    // Followers pair up by row, even indices on one side and odd on the other. Index 3 at spacing
    // 2.5 stands in row 2, 5 m behind and 4 m to the side.
    int row = index / 2 + 1;
    float side = index % 2 == 0 ? -1.0f : 1.0f;
    return leader_pos - f * (float(row) * spacing) + r * (side * float(row) * spacing * 0.8f);
}

float ScoreIdle(const Situation&) {
    return 0.1f;
}

float ScoreFollow(const Situation& s) {
    if (!s.has_leader || s.holds_position) return 0;
    // Just above the 0.45 of ScoreInvestigate, so a follower without a target stays with its
    // leader instead of chasing a report.
    if (!s.has_target) return 0.5f;
    // In a fight a follower keeps its own cover unless it has strayed far from its leader.
    return s.leader_distance > 2.0f * s.formation_distance ? 0.75f : 0.0f;
}

float ScoreInvestigate(const Situation& s) {
    if (s.has_target || !s.has_report || s.holds_position) return 0;
    return (s.engaged || s.can_be_alerted) ? 0.45f : 0.0f;
}

float ScoreFight(const Situation& s) {
    if (!s.has_target) return 0;
    return s.target_visible ? 0.6f : 0.3f;
}

float ScoreTakeCover(const Situation& s) {
    if (s.in_cover || !s.cover_available || s.holds_position) return 0;
    if (!s.under_fire && !s.target_visible) return 0;
    // The base lies just above the 0.6 of ScoreFight, so an agent that sees its target goes for
    // cover first. Under fire at half health it comes to 0.62 + 0.3 + 0.05 = 0.97.
    return 0.62f + (s.under_fire ? 0.3f : 0.0f) + 0.1f * (1.0f - s.health_fraction);
}

float ScoreReposition(const Situation& s) {
    if (!s.in_cover || s.holds_position) return 0;
    // Never competes with ScoreTakeCover, since one needs in_cover and the other its absence.
    return (s.flanked || !s.cover_holds) ? 0.95f : 0.0f;
}

float ScoreAdvance(const Situation& s) {
    if (!s.has_target || s.target_visible || !s.engaged || s.holds_position) return 0;
    // For the first 2 s out of sight, the 0.3 of ScoreFight keeps the agent on its target.
    return s.target_unseen_for > 2.0f ? 0.65f : 0.0f;
}

Act Choose(const Situation& s) {
    // Ties fall to the earlier entry, so the order here matters. Idle's 0.1 beats every behaviour
    // that returns 0.
    const std::pair<Act, float> scored[] = {{Act::Idle, ScoreIdle(s)},
                                            {Act::Follow, ScoreFollow(s)},
                                            {Act::Investigate, ScoreInvestigate(s)},
                                            {Act::Fight, ScoreFight(s)},
                                            {Act::TakeCover, ScoreTakeCover(s)},
                                            {Act::Reposition, ScoreReposition(s)},
                                            {Act::Advance, ScoreAdvance(s)}};
    Act best = Act::Idle;
    float best_score = -1;
    for (auto& [a, sc] : scored)
        if (sc > best_score) best = a, best_score = sc;
    return best;
}

const char* ActName(Act a) {
    switch (a) {
        case Act::Idle:
            return "idle";
        case Act::Follow:
            return "follow";
        case Act::Investigate:
            return "investigate";
        case Act::Fight:
            return "fight";
        case Act::TakeCover:
            return "take cover";
        case Act::Reposition:
            return "reposition";
        case Act::Advance:
            return "advance";
    }
    return "?";
}

}  // namespace game::tactics
