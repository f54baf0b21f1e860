#include "game/enemies/EnemyPatrol.h"

#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "game/enemies/EnemyShooting.h"
#include "game/enemies/EnemyStatus.h"
#include "game/enemies/Enemy_GranedeManager.h"

namespace game {

namespace {
constexpr float kRoutePeriod = 0.25f;
constexpr float kArrivedWithin = 0.2f;
constexpr const char* kRouteCall = "GotoNextPoint";
constexpr const char* kWaitRoutine = "EnemyWaitAtNode";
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
    if (agent) agent->set_destination(point);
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
