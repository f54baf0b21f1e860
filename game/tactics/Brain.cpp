/*
 * Works in two rhythms: a periodic look and choice (Sense, then Decide), and a step on each
 * running frame (Perform) that aims, moves and fires by the current act. Sense updates the
 * remembered enemies, the target and the state of the cover in use; Read condenses these into a
 * Situation, Choose names an act and Enter prepares it. Walking shares a single goal, set by
 * MoveTo and read by Arrived, so starting one walk replaces another. Hits and death come in from
 * outside, and after OnDeath the update does nothing more.
 */
#include "game/tactics/Brain.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "game/tactics/AgentEvents.h"
#include "game/tactics/AgentGun.h"
#include "game/tactics/AgentHealth.h"
#include "game/tactics/AgentParts.h"
#include "game/tactics/CoverFinder.h"
#include "game/tactics/Formation.h"
#include "game/tactics/TeamRecord.h"

namespace game::tactics {

namespace {

constexpr float kBrainStandEye = 1.55f;
constexpr float kBrainUnderFireFor = 2.5f;

// An object without AgentHealth counts as alive for as long as it is active, so a leader need not
// be an agent of this kind.
bool brain_leader_alive(const eng::GameObject& o) {
    auto* h = o.get_component<AgentHealth>();
    return o.active_in_hierarchy() && (!h || !h->Dead());
}

}  // namespace

float Brain::Now() const {
    return eng::Time::time();
}

TeamRecord* Brain::Target() const {
    return target_.get();
}

eng::Vec3 Brain::EyePosition() const {
    // Agents look from standing height: a crouching agent knows what it would see on rising.
    return transform().position() + eng::Vec3{0, kBrainStandEye, 0};
}

// The result points into known_, so it must not be kept across a push or an erase on that list.
Brain::Known* Brain::FindKnown(const TeamRecord* r) {
    for (auto& k : known_)
        if (k.who.get() == r) return &k;
    return nullptr;
}

void Brain::start() {
    home_ = transform().position();
    // Looks are spread over the period so a squad does not think in the same frame.
    think_left_ = eng::Random::range(0.0f, ThinkPeriod);
}

void Brain::CancelOverride() {
    override_.reset();
}

// Only stores the order; DoIdle walks it once Decide settles on Idle. It stands until
// CancelOverride, so an agent drawn off by a fight goes back to the point afterwards. Clearing the
// goal makes the next MoveTo plan afresh even when the new point is close to the old one.
void Brain::OverrideMoveTo(eng::Vec3 point) {
    override_ = point;
    has_goal_ = false;
}

void Brain::ReloadDefaultBehaviours() {
    act_ = Act::Idle;
    has_goal_ = false;
    patrol_next_ = 0;
    // Home moves to where the agent stands now, so a later search is centred here and not on the
    // starting place.
    home_ = transform().position();
    idle_wait_until_ = 0;
    in_cover_ = false;
    peeking_ = false;
    if (auto* cf = get_component<CoverFinder>()) cf->Release();
}

void Brain::StartEngaging() {
    // Sense calls this at each look that picks a target; the test lets the event out once per
    // engagement, until EndEngaging clears the flag.
    if (engaged_ || dead_) return;
    engaged_ = true;
    if (auto* ev = get_component<AgentEvents>()) ev->OnAgentEngaging();
}

void Brain::EndEngaging() {
    engaged_ = false;
}

// Forgets the leads along with the target, as otherwise the agent would set off to investigate the
// enemy it was just told to drop. Reports from allies can still bring an enemy back at the next
// look.
void Brain::DropTarget() {
    target_ = {};
    target_visible_ = false;
    known_.clear();
}

// A hit gives away the attacker's place, but the entry stays marked as unseen, so the attacker
// cannot become the target until a look has a clear line to it. An attacker already in sight needs
// no update, as Sense refreshes it.
void Brain::OnHit(TeamRecord* from) {
    if (dead_ || !from) return;
    auto* me = get_component<TeamRecord>();
    if (!me || !me->IsEnemyOf(*from)) return;
    Known* k = FindKnown(from);
    if (!k) {
        known_.push_back(
            Known{eng::Ref<TeamRecord>(from), from->transform().position(), Now(), false});
    } else if (!k->visible) {
        k->position = from->transform().position();
        k->seen_at = Now();
    }
    if (me->CanBeAlerted) StartEngaging();
}

void Brain::OnDeath() {
    dead_ = true;
    Stop();
    if (auto* aim = get_component<AimRotation>()) aim->ClearAim();
    if (auto* cf = get_component<CoverFinder>()) cf->Release();
    if (auto* gun = get_component<AgentGun>()) gun->Burst.Reset();
    target_ = {};
    known_.clear();
}

void Brain::update() {
    if (dead_) return;
    float dt = eng::Time::delta();
    if (dt <= 0) return;
    think_left_ -= dt;
    if (think_left_ <= 0) {
        // The overshoot is carried into the next period: with 0.2 and -0.05 left, the next look
        // comes in 0.15. A frame longer than the period gives 0, so looks are dropped and not run
        // several times to catch up.
        think_left_ = std::max(think_left_ + ThinkPeriod, 0.0f);
        Sense();
        Decide();
    }
    Perform(dt);
    // Set after Perform, since the acts there decide whether the agent runs.
    if (auto* nav = get_component<eng::NavAgent>()) nav->speed = EffectiveSpeed();
}

// Also refreshes IsRunning as a side effect. A walking speed of 0 holds the agent still whatever
// the act, and running is never slower than walking: walk 5.5 with run 5 gives 5.5.
float Brain::EffectiveSpeed() {
    float walk = Navigation.GetSpeed();
    IsRunning = false;
    if (walk <= 0 || dead_) return 0;
    if (!run_) return walk;
    float run = act_ == Act::Reposition ? SprintSpeed : RunSpeed;
    if (run <= 0) return walk;
    IsRunning = true;
    return std::max(run, walk);
}

// ---- looking ----

void Brain::Sense() {
    // Visibility describes the latest look alone, so it is cleared before the early return below;
    // the remembered positions stay.
    for (auto& k : known_) k.visible = false;
    visible_count_ = 0;
    target_visible_ = false;
    auto* me = get_component<TeamRecord>();
    if (!me || !me->is_active_and_enabled()) return;  // switched off: blind
    const float now = Now();
    const eng::Vec3 eye = EyePosition();
    const eng::Vec3 fwd = transform().forward();
    auto* health = get_component<AgentHealth>();
    TeamRecord* attacker = nullptr;
    if (health && now - health->LastHitTime() < 3.0f) attacker = health->LastAttacker().get();

    struct Candidate {
        TeamRecord* who;
        float distance;
    };
    std::vector<Candidate> cands;
    for (auto& ref : TeamRecord::All()) {
        TeamRecord* r = ref.get();
        if (!r || r == me || !me->IsEnemyOf(*r) || !r->Alive()) continue;
        eng::Vec3 chest = r->ChestPoint();
        float d = eng::distance(eye, chest);
        if (d > SightRange) continue;
        // Cheap tests come before the line-of-sight rays. With the defaults an enemy 6 away passes
        // from behind, one 20 away must be within 70 degrees of the facing, and whoever hit the
        // agent in the last 3 seconds passes from any side, though still within SightRange.
        if (r != attacker && d > HearRange &&
            !InViewCone(eye, fwd, chest, ViewHalfAngle, SightRange))
            continue;
        // Distance 0 sorts a recent attacker to the front, so the cut to MaxSightChecks falls on
        // farther enemies.
        cands.push_back({r, r == attacker ? 0.0f : d});
    }
    std::sort(cands.begin(), cands.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    if (int(cands.size()) > MaxSightChecks) cands.resize(size_t(MaxSightChecks));
    const eng::LayerMask mask = TeamRecord::SightMask();
    for (const Candidate& c : cands) {
        // A linecast is true when something blocks it. One clear line to chest or head is enough,
        // so an enemy with just its head above a wall is seen; the second ray is cast only when
        // the first is blocked.
        bool seen = !eng::Physics::linecast(eye, c.who->ChestPoint(), mask) ||
                    !eng::Physics::linecast(eye, c.who->HeadPoint(), mask);
        if (!seen) continue;
        Known* k = FindKnown(c.who);
        if (!k) {
            known_.push_back(Known{eng::Ref<TeamRecord>(c.who), {}, now, true});
            k = &known_.back();
        }
        k->position = c.who->transform().position();
        k->seen_at = now;
        k->visible = true;
        ++visible_count_;
        TeamIntel::Tell(me->MyTeam, *c.who, k->position, now);
    }
    // What allies saw and this agent did not.
    std::unordered_map<const TeamRecord*, size_t> where;
    where.reserve(known_.size() * 2);
    // Holds indices and not pointers, because known_ grows in the loop below and may move its
    // elements. The indices hold until the erase further down.
    for (size_t i = 0; i < known_.size(); ++i) where[known_[i].who.raw_unchecked()] = i;
    for (const TeamIntel::Report& rep : TeamIntel::Heard(me->MyTeam, now, ReportAge)) {
        auto it = where.find(rep.enemy.raw_unchecked());
        // The new index is noted before the push, so a second report on the same enemy updates
        // that entry and adds no duplicate.
        if (it == where.end()) {
            where[rep.enemy.raw_unchecked()] = known_.size();
            known_.push_back(Known{rep.enemy, rep.position, rep.time, false});
            continue;
        }
        Known& k = known_[it->second];
        // The agent's own sight beats any report, and an older report cannot replace newer
        // knowledge: a lead from time 10 ignores a report from 9 and takes one from 12.
        if (!k.visible && rep.time > k.seen_at) {
            k.position = rep.position;
            k.seen_at = rep.time;
        }
    }
    std::erase_if(known_, [&](const Known& k) {
        return !k.who || !k.who->Alive() || now - k.seen_at > ForgetAfter;
    });

    // An agent that may not be alerted still remembers enemies but takes no target; the return
    // also skips the cover and grenade steps.
    if (!me->CanBeAlerted && !engaged_) {
        target_ = {};
        return;
    }
    // Only what is in sight can be picked; leads stay in memory for moving and hiding.
    std::vector<Contact> contacts;
    // Maps a contact back to known_, as unseen enemies are left out: if entry 0 is hidden and
    // entry 1 visible, contact 0 stands for entry 1.
    std::vector<size_t> index;
    for (size_t i = 0; i < known_.size(); ++i) {
        const Known& k = known_[i];
        if (!k.visible) continue;
        Contact c;
        c.distance = eng::distance(transform().position(), k.position);
        c.visible = true;
        c.attacking_me = k.who.get() == attacker;
        if (auto* b = k.who->get_component<Brain>()) c.aiming_at_me = b->Target() == me;
        c.is_current = k.who == target_;
        c.health_fraction = k.who->HealthFraction();
        contacts.push_back(c);
        index.push_back(i);
    }
    int pick = PickTarget(contacts, SightRange);
    if (pick >= 0) {
        TeamRecord* t = known_[index[size_t(pick)]].who.get();
        // Restarts on a change of target only. Fire hands the time since then to the gun's aim
        // error, so resetting it at each look would keep that time near 0.
        if (target_.get() != t) visible_since_ = now;
        target_ = t;
        target_visible_ = true;
        target_seen_at_ = now;
        StartEngaging();
    } else if (target_ && !FindKnown(target_.get())) {
        // A target out of sight is kept while known_ still holds it, which lets the agent advance
        // on it or throw a grenade; it goes once it is dead or forgotten.
        target_ = {};
    }

    // Whether the cover in use still hides the agent.
    if (in_cover_) {
        auto* cf = get_component<CoverFinder>();
        auto spot = cf ? cf->Claimed() : std::nullopt;
        if (!spot) {
            in_cover_ = false;
        } else {
            // Flanked: one of the nearest enemies in sight has a clear line to the spot.
            std::vector<eng::Vec3> eyes = ThreatEyes();
            flanked_ = false;
            size_t seen = 0;
            // ThreatEyes puts enemies in sight first, so the loop below stops at their count.
            // Hidden enemies cannot flank the agent, yet they still count in Holds.
            for (const Known& k : known_) seen += k.visible ? 1 : 0;
            for (size_t i = 0; i < eyes.size() && i < seen; ++i)
                if (!cf->HidesFrom(*spot, eyes[i])) flanked_ = true;
            cover_holds_ = flanked_ ? false : cf->Holds(*spot, eyes);
        }
    }

    // A grenade for an enemy that hides nearby.
    if (target_ && !target_visible_ && now >= grenade_ready_at_) {
        auto* gun = get_component<AgentGun>();
        Known* k = FindKnown(target_.get());
        float d = k ? eng::distance(transform().position(), k->position) : 0.0f;
        float unseen = now - target_seen_at_;
        // The throw goes to the last known position, 8 to 24 away and 1.5 to 6 seconds after sight
        // was lost: 15 away and unseen for 2 seconds qualifies, 6 away does not. The 12 second
        // wait starts only when ThrowGrenade succeeds, so a refused throw is tried again at the
        // next look.
        if (gun && k && d > 8 && d < 24 && unseen > 1.5f && unseen < 6 && gun->Grenades > 0) {
            if (gun->ThrowGrenade(k->position)) grenade_ready_at_ = now + 12;
        }
    }
}

std::vector<eng::Vec3> Brain::ThreatEyes() const {
    // The few nearest threats, those in sight first: cover is judged against what matters, and
    // the number of sight tests stays the same however large the battle.
    constexpr size_t kMostThreats = 4;
    const eng::Vec3 me = transform().position();
    std::vector<const Known*> near;
    for (const Known& k : known_)
        if (k.who && eng::distance(k.position, me) < SightRange) near.push_back(&k);
    std::sort(near.begin(), near.end(), [&](const Known* a, const Known* b) {
        // Sight comes before distance: a visible enemy 30 away ranks ahead of a hidden one 5 away.
        if (a->visible != b->visible) return a->visible;
        return eng::distance(a->position, me) < eng::distance(b->position, me);
    });
    if (near.size() > kMostThreats) near.resize(kMostThreats);
    std::vector<eng::Vec3> eyes;
    for (const Known* k : near) eyes.push_back(k->position + eng::Vec3{0, kBrainStandEye, 0});
    return eyes;
}

Situation Brain::Read() const {
    Situation s;
    const float now = Now();
    s.has_target = bool(target_) && target_->Alive();
    s.target_visible = s.has_target && target_visible_;
    // The time is not cleared with the target, so this value has meaning only together with
    // has_target.
    s.target_unseen_for = now - target_seen_at_;
    auto* health = get_component<AgentHealth>();
    s.under_fire = health && now - health->LastHitTime() < kBrainUnderFireFor;
    s.health_fraction = health ? health->Fraction() : 1.0f;
    s.in_cover = in_cover_;
    s.cover_holds = cover_holds_;
    s.flanked = flanked_;
    // False for 3 seconds after a failed search, so the scorer does not ask for cover again at
    // every look.
    s.cover_available = get_component<CoverFinder>() && now >= cover_failed_until_;
    s.engaged = engaged_;
    auto* me = get_component<TeamRecord>();
    s.can_be_alerted = me && me->CanBeAlerted;
    if (auto* ff = get_component<FormationFollower>()) {
        SquadLeader* leader = ff->Leader.get();
        // A follower whose leader is its own object counts as having none, or it would try to keep
        // formation with itself.
        if (leader && &leader->game_object() != &game_object() &&
            brain_leader_alive(leader->game_object())) {
            s.has_leader = true;
            s.leader_distance =
                eng::distance(transform().position(), leader->transform().position());
            s.formation_distance = ff->FormationDistance;
        }
    }
    s.has_report = !s.has_target && !known_.empty();
    s.holds_position = Navigation.GetSpeed() <= 0;
    return s;
}

// ---- choosing ----

void Brain::Decide() {
    Situation s = Read();
    Act a = Choose(s);
    // Idle is where an order gets walked, so a standing order replaces the choice unless the agent
    // is being shot at or sees its target.
    if (override_ && !s.under_fire && !s.target_visible) a = Act::Idle;
    // An unchanged act is left running and not set up again. The cover acts are the exception:
    // without a goal they have nowhere to walk, so they search anew.
    if (a != act_ || ((a == Act::TakeCover || a == Act::Reposition) && !has_goal_)) Enter(a);
}

// The act entered may differ from the one asked for: when no cover is found, the agent fights if
// it has a target and idles otherwise.
void Brain::Enter(Act a) {
    auto* cf = get_component<CoverFinder>();
    peeking_ = false;
    if (a == Act::TakeCover || a == Act::Reposition) {
        // Read before the search, because Find may replace the claim. A Reposition that lands
        // within 1 of the old spot would change nothing, so it counts as a failed search.
        std::optional<eng::Vec3> old = cf ? cf->Claimed() : std::nullopt;
        std::optional<eng::Vec3> spot = cf ? cf->Find(ThreatEyes()) : std::nullopt;
        if (spot && old && eng::distance(*spot, *old) < 1.0f && a == Act::Reposition) spot.reset();
        if (!spot) {
            cover_failed_until_ = Now() + 3.0f;
            in_cover_ = false;
            act_ = target_ ? Act::Fight : Act::Idle;
            has_goal_ = false;
            return;
        }
        in_cover_ = false;
        act_ = a;
        MoveTo(*spot, true, 1000);
        return;
    }
    // Fight alone keeps the cover, since an agent that reaches its spot goes on to fight from
    // there.
    if (a != Act::Fight) {
        in_cover_ = false;
        if (cf) cf->Release();
    }
    has_goal_ = false;
    act_ = a;
    if (a == Act::Fight && !in_cover_) Stop();
}

// ---- doing ----

void Brain::MoveTo(eng::Vec3 p, bool run, float repath) {
    run_ = run;
    auto* nav = get_component<eng::NavAgent>();
    if (!nav || !nav->is_active_and_enabled()) return;
    const float now = Now();
    // Lets the acts call this on every frame without planning a path each time. With repath 1, a
    // goal that moved 0.5 keeps its path after 0.4 seconds and gets a new one after 1.2. The run
    // flag is set above, so a change of pace takes effect even when the path stays.
    if (has_goal_ && eng::distance(goal_, p) < 0.75f && now - goal_set_at_ < repath) return;
    if (nav->is_stopped()) nav->resume();
    if (!nav->set_destination(p)) {
        has_goal_ = false;
        return;
    }
    goal_ = p;
    has_goal_ = true;
    goal_set_at_ = now;
}

void Brain::Stop() {
    has_goal_ = false;
    run_ = false;
    if (auto* nav = get_component<eng::NavAgent>(); nav && nav->is_active_and_enabled())
        nav->reset_path();
}

bool Brain::Arrived(float within) const {
    // No goal counts as arrived. A destination the nav agent refused thus ends the lead or the
    // advance that asked for it and does not leave the agent waiting.
    if (!has_goal_) return true;
    eng::Vec3 d = goal_ - transform().position();
    d.y = 0;
    auto* nav = get_component<eng::NavAgent>();
    float stop = nav ? nav->stopping_distance : 0.0f;
    // The stopping distance is added because the nav agent halts that far short: within 0.3 and
    // stopping at 0.5 means arrived at 0.8. A path that has been walked to its end also counts,
    // even if it ends away from the goal.
    return glm::length(d) <= within + stop ||
           (nav && nav->has_path() && nav->remaining_distance() <= 0);
}

void Brain::Perform(float dt) {
    auto* aim = get_component<AimRotation>();
    auto* anim = get_component<AnimationDriver>();
    const float now = Now();
    TeamRecord* t = target_.get();
    // A hidden enemy is aimed at only while fighting; in the other acts the aim is cleared so that
    // the agent faces where it walks.
    if (aim) {
        if (t && target_visible_)
            aim->AimAt(t->ChestPoint());
        else if (Known* k = t ? FindKnown(t) : nullptr; k && act_ == Act::Fight)
            aim->AimAt(k->position);
        else
            aim->ClearAim();
    }
    bool crouch = false;
    switch (act_) {
        case Act::Idle:
            DoIdle();
            break;
        case Act::Follow:
            DoFollow();
            Fire(dt, true);
            break;
        case Act::Investigate: {
            Known* newest = nullptr;
            for (auto& k : known_)
                if (!newest || k.seen_at > newest->seen_at) newest = &k;
            if (!newest) {
                Enter(Act::Idle);
                break;
            }
            MoveTo(newest->position, true, 1.0f);
            // Nothing there any more: the lead is spent.
            if (Arrived(2.0f)) {
                // An age this old makes the next look erase the entry, unless an ally has reported
                // the enemy again by then.
                newest->seen_at = -1000;
                has_goal_ = false;
            }
            break;
        }
        case Act::Advance: {
            Known* k = t ? FindKnown(t) : nullptr;
            if (!k) {
                Enter(Act::Idle);
                break;
            }
            MoveTo(k->position, true, 1.0f);
            // With the target dropped, the Fire call below just ticks the burst without wanting a
            // shot.
            if (Arrived(2.0f)) DropTarget();
            Fire(dt, true);
            break;
        }
        case Act::TakeCover:
        case Act::Reposition: {
            Fire(dt, true);
            auto* cf = get_component<CoverFinder>();
            auto spot = cf ? cf->Claimed() : std::nullopt;
            // The claimed spot is the goal of both acts, so without it the agent fights where it
            // stands.
            if (!spot) {
                Enter(Act::Fight);
                break;
            }
            eng::Vec3 d = *spot - transform().position();
            d.y = 0;
            if (Arrived(0.3f)) {
                // The last steps are walked straight onto the spot.
                eng::Vec3 p =
                    eng::move_towards(transform().position(),
                                      {spot->x, transform().position().y, spot->z}, 2.5f * dt);
                transform().set_position(p);
                if (glm::length(d) < 0.35f) {
                    Stop();
                    in_cover_ = true;
                    // Assumed good on arrival, until the next look tests the spot against the
                    // threats.
                    cover_holds_ = true;
                    flanked_ = false;
                    act_ = Act::Fight;
                    peek_switch_at_ = now + eng::Random::range(0.5f, 1.2f);
                }
            }
            break;
        }
        case Act::Fight:
            DoFight(dt);
            // Read after DoFight, which may have just switched between peeking and hiding.
            crouch = in_cover_ && !peeking_;
            break;
    }
    if (anim) anim->SetCrouch(crouch);
}

void Brain::DoIdle() {
    const float now = Now();
    if (auto* gun = get_component<AgentGun>()) gun->Burst.Tick(0, false);
    if (override_) {
        MoveTo(*override_, true, 1.0f);
        return;
    }
    switch (IdleBehaviour) {
        case Patrol: {
            if (PatrolNodes.empty()) {
                Stop();
                return;
            }
            // The modulo keeps the index valid if the game has shortened the list. An empty node
            // is skipped, and the next one is tried on the following frame.
            const eng::GameObject* node = PatrolNodes[patrol_next_ % PatrolNodes.size()].get();
            if (!node) {
                ++patrol_next_;
                return;
            }
            MoveTo(node->transform().position(), false, 2.0f);
            // With a single node the agent stays there. The second is the least time between two
            // advances and not a pause at the node, as the walk to the next one starts straight
            // away.
            if (Arrived(0.3f) && PatrolNodes.size() > 1 && now >= idle_wait_until_) {
                patrol_next_ = (patrol_next_ + 1) % PatrolNodes.size();
                idle_wait_until_ = now + 1.0f;
                has_goal_ = false;
            }
            return;
        }
        case Wander:
        case Search: {
            if (has_goal_ && !Arrived(0.3f)) return;
            if (now < idle_wait_until_) return;
            eng::Vec3 centre = transform().position();
            float radius = std::max(WanderDistance, 0.5f);
            if (IdleBehaviour == Search) {
                // Searching sweeps the ground around home, or where an ally last saw someone.
                centre = home_;
                // With the default step of 3 the search reaches 9, and a step of 1 still gives 8.
                // Reports up to 30 seconds old count here, longer than ReportAge, since they only
                // say where to look.
                radius = std::max(radius * 3.0f, 8.0f);
                if (auto* me = get_component<TeamRecord>()) {
                    const auto& heard = TeamIntel::Heard(me->MyTeam, now, 30.0f);
                    if (!heard.empty()) centre = heard.back().position;
                }
            }
            float ang = eng::Random::range(0.0f, 2.0f * eng::kPi);
            float r = eng::Random::range(radius * 0.3f, radius);
            eng::Vec3 p = centre + eng::Vec3{std::sin(ang) * r, 0, std::cos(ang) * r};
            eng::Vec3 on;
            if (eng::Navigation::sample_position(p, 2.0f, &on)) MoveTo(on, false, 0.0f);
            // Set even when no walkable point was found, so a bad pick costs a short wait and not
            // a new try on every frame.
            idle_wait_until_ = now + eng::Random::range(1.0f, 3.0f);
            return;
        }
        default:
            Stop();
            return;
    }
}

void Brain::DoFollow() {
    auto* ff = get_component<FormationFollower>();
    SquadLeader* leader = ff ? ff->Leader.get() : nullptr;
    if (!leader) return;
    const eng::Transform& lt = leader->transform();
    // Aim a little ahead of a moving leader so the squad keeps up instead of trailing.
    eng::Vec3 lead{0, 0, 0};
    // A leader moving at 4 shifts the slot 2.4 ahead.
    if (auto* lnav = leader->get_component<eng::NavAgent>()) lead = lnav->velocity() * 0.6f;
    eng::Vec3 slot = FormationSlot(lt.position() + lead, lt.forward(), ff->Slot, ff->Spacing);
    eng::Vec3 on;
    if (eng::Navigation::sample_position(slot, 2.0f, &on)) slot = on;
    float to_slot = eng::distance(transform().position(), slot);
    float to_leader = eng::distance(transform().position(), lt.position());
    if (to_slot < 0.8f) {
        Stop();
        return;
    }
    // Between 0.8 and 2.5 from the slot the agent walks. It runs when farther off, or when the
    // leader is beyond 60 percent of the formation distance, such as more than 6 for a distance of
    // 10.
    bool hurry = to_slot > 2.5f || to_leader > ff->FormationDistance * 0.6f;
    MoveTo(slot, hurry, 0.3f);
}

void Brain::DoFight(float dt) {
    const float now = Now();
    if (in_cover_) {
        // Up to fire a burst, down again to be safe.
        if (now >= peek_switch_at_) {
            // The agent rises only for a target in sight; otherwise it stays down and the timer is
            // set again for another try.
            peeking_ = !peeking_ && target_visible_;
            peek_switch_at_ =
                now + (peeking_ ? eng::Random::range(1.2f, 2.2f) : eng::Random::range(0.7f, 1.5f));
        }
        auto* anim = get_component<AnimationDriver>();
        // The model rises gradually, so shots wait until it is nearly upright; from 0.62 at the
        // default rate that takes about a third of a second. Without a model there is nothing to
        // wait for.
        bool risen = true;
        if (eng::GameObject* m = anim ? anim->Model() : nullptr)
            risen = m->transform().local_scale().y > 0.92f;
        if (peeking_ && risen)
            Fire(dt, false);
        else if (auto* gun = get_component<AgentGun>())
            gun->Burst.Tick(dt, false);
        return;
    }
    bool moving = false;
    if (now >= side_step_at_ && (SideOffsetLeft > 0 || SideOffsetRight > 0) && target_visible_) {
        float off = eng::Random::range(-SideOffsetLeft, SideOffsetRight);
        eng::Vec3 p = transform().position() + transform().right() * off;
        eng::Vec3 on;
        // An offset of 0.2 or less, or one off the walkable ground, means no step this time; the
        // timer below is set again either way.
        if (std::abs(off) > 0.2f && eng::Navigation::sample_position(p, 0.5f, &on))
            MoveTo(on, false, 0.0f);
        side_step_at_ = now + eng::Random::range(1.5f, 3.0f);
    }
    moving = has_goal_ && !Arrived(0.1f);
    Fire(dt, moving);
}

// Ticks the burst once per call even with no wish to fire, so its timing goes on between shots.
// The agent holds fire until it faces within 12 degrees of its aim point, unless AimRotation is
// missing or switched off.
void Brain::Fire(float dt, bool moving) {
    auto* gun = get_component<AgentGun>();
    if (!gun) return;
    auto* aim = get_component<AimRotation>();
    TeamRecord* t = target_.get();
    bool want = gun->is_active_and_enabled() && t && target_visible_ && t->Alive() &&
                (!aim || !aim->is_active_and_enabled() || aim->AimError() < 12.0f);
    // The lines below use the target without a test, so they rely on Tick returning true only when
    // a shot was wanted.
    if (!gun->Burst.Tick(dt, want)) return;
    eng::Vec3 point = eng::Random::chance(gun->HeadChance) ? t->HeadPoint() : t->ChestPoint();
    // Shooting on the move widens the error: 2 degrees become 3.4.
    float err = gun->Aim.ErrorDeg(Now() - visible_since_) * (moving ? 1.7f : 1.0f);
    gun->FireAt(point, err);
}

}  // namespace game::tactics
