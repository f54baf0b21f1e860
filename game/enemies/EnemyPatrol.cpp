#include "game/enemies/EnemyPatrol.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "game/enemies/EnemyShooting.h"
#include "game/enemies/EnemyStatus.h"
#include "game/enemies/Enemy_GranedeManager.h"

namespace game {

namespace {
constexpr float kRoutePeriod = 0.25f;
constexpr float kArrivedWithin = 0.2f;
constexpr const char* kRouteCall = "GotoNextPoint";
constexpr const char* kWaitRoutine = "EnemyWaitAtNode";
// Farther than this (across the ground) from its path, the agent was moved off it.
constexpr float kOffPathBy = 0.05f;
// Not moving for this long while it should, the agent is stuck and plans again.
constexpr float kStuckAfter = 0.5f;

uint64_t patrol_mesh_serial() {
    const eng::NavMesh* mesh = eng::Navigation::mesh();
    return mesh ? mesh->serial() : 0;
}

// Across the ground, from p to the path walked from `from` through the corners.
float patrol_ground_distance_to_path(const eng::Vec3& p, const eng::Vec3& from,
                                     const std::vector<eng::Vec3>& corners) {
    const eng::Vec2 q{p.x, p.z};
    float best = glm::length(q - eng::Vec2{from.x, from.z});
    for (size_t i = 0; i < corners.size(); ++i) {
        const eng::Vec2 b{corners[i].x, corners[i].z};
        const eng::Vec3& prev = i == 0 ? from : corners[i - 1];
        const eng::Vec2 a{prev.x, prev.z};
        const eng::Vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}
}  // namespace

void EnemyPatrol::awake() {
    Player = eng::find_with_tag("Player");
    EnemyStatus_Script = get_component<EnemyStatus>();
    EnemyShoot_Script = get_component<EnemyShooting>();
    EnemyG_Script = get_component<Enemy_GranedeManager>();
    agent = get_component<eng::NavAgent>();
}

void EnemyPatrol::start() {
    WanderSpeed = eng::Random::range(MinWalkSpeed, MaxWalkSpeed);
    if (agent) {
        agent->auto_braking = true;
        agent->speed = WanderSpeed;
    }
    StartRoute();
    invoke_repeating(kRouteCall, kRoutePeriod, kRoutePeriod, [this] { GotoNextPoint(); });
}

// A level may bake its navigation mesh after its soldiers start; until a mesh exists the agent
// cannot be placed or given a destination, so the route starts at the first chance.
void EnemyPatrol::StartRoute() {
    if (!agent || !agent->warp(transform().position())) return;
    on_route_ = true;
    HeadForDestPoint();
}

void EnemyPatrol::GotoNextPoint() {
    if (!on_route_) StartRoute();
    SetEnemySpeed();
    if (agent && RemainingDistance() <= kArrivedWithin)
        start_routine(kWaitRoutine, EnemyWaitAtNode());
}

void EnemyPatrol::SetEnemySpeed() {
    if (!EnemyStatus_Script || !agent) return;
    EnemyState s = EnemyStatus_Script->CurrentEnemyState;
    if (s == EnemyState::Run || s == EnemyState::RunandFire || s == EnemyState::G_Run)
        agent->speed = MinRunSpeed;
}

eng::Routine EnemyPatrol::EnemyWaitAtNode() {
    auto status = EnemyStatus_Script;
    if (status) {
        EnemyState s = status->CurrentEnemyState;
        if (s == EnemyState::IdleWalk) {
            status->CurrentEnemyState = EnemyState::Idle;
        } else if (s == EnemyState::FiretoRun || s == EnemyState::RunandFire) {
            status->CurrentEnemyState = EnemyState::StandFireforFR;
            StopAgent();
        }
    }

    co_await eng::wait_seconds(EnemyWaitTime);

    if (status) {
        if (status->CurrentEnemyState == EnemyState::StandFireforFR) {
            status->CurrentEnemyState = EnemyState::FiretoRun;
            ResumeAgent();
        }
        if (status->CurrentEnemyState == EnemyState::Hurt &&
            status->TempState == EnemyState::StandFireforFR) {
            status->CurrentEnemyState = EnemyState::FiretoRun;
            ResumeAgent();
        }
        if (status->CurrentEnemyState == EnemyState::Idle)
            status->CurrentEnemyState = EnemyState::IdleWalk;
    }

    int n = int(PatrolBetweenPoints.size());
    DestPoint += 1;
    // A starting point at the end of the route (or past it) would index outside it: wrap.
    if (DestPoint < 0 || DestPoint >= n) DestPoint = 0;
    HeadForDestPoint();
    if (DestPoint + 1 == n) DestPoint = -1;

    stop_routine(kWaitRoutine);
}

void EnemyPatrol::Cancel_Goto_Invoke() {
    cancel_invoke(kRouteCall);
}

void EnemyPatrol::HeadForDestPoint() {
    if (DestPoint < 0 || DestPoint >= int(PatrolBetweenPoints.size())) return;
    if (auto& p = PatrolBetweenPoints[size_t(DestPoint)]) SetDestination(p->transform().position());
}

void EnemyPatrol::StopAgent() {
    if (agent) agent->set_is_stopped(true);
}

void EnemyPatrol::ResumeAgent() {
    if (agent) agent->set_is_stopped(false);
}

void EnemyPatrol::HoldPosition() {
    if (!agent) return;
    agent->set_destination(transform().position());
    agent->set_is_stopped(true);
}

void EnemyPatrol::SetDestination(const eng::Vec3& point) {
    eng::NavAgent* a = agent.get();
    if (!a || PlanStillHolds(point)) return;
    a->set_destination(point);
    const eng::Vec3 at = a->transform().position();
    plan_ = {a->has_path(),    point, patrol_mesh_serial(), a->destination(), at, at,
             eng::Time::time()};
}

// The same goal gives the same path while the agent still follows the one it was given on the
// same mesh; anything that moved it off that path, or stopped it moving along it, plans again.
bool EnemyPatrol::PlanStillHolds(const eng::Vec3& point) {
    eng::NavAgent* a = agent.get();
    if (!plan_.valid || point != plan_.goal || !a->has_path() || a->destination() != plan_.end ||
        patrol_mesh_serial() != plan_.mesh)
        return false;
    const eng::Vec3 at = a->transform().position();
    if (patrol_ground_distance_to_path(at, plan_.from, a->path_corners()) > kOffPathBy)
        return false;
    const float now = eng::Time::time();
    if (glm::length(at - plan_.seen_at) > 1e-3f || a->is_stopped() ||
        a->remaining_distance() == 0.0f) {
        plan_.seen_at = at;
        plan_.seen_time = now;
        return true;
    }
    return now - plan_.seen_time < kStuckAfter;
}

void EnemyPatrol::Agent(eng::NavAgent* value) {
    agent = value;
}

float EnemyPatrol::AgentSpeed() const {
    return agent ? agent->speed : 0.0f;
}

float EnemyPatrol::RemainingDistance() const {
    return agent ? agent->remaining_distance() : 1e30f;
}

}  // namespace game
