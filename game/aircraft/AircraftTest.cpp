/*
 * Flies the bomber as a loop of named cadences that hand over to one another. The approach step
 * runs until the plane is near or past the player, then starts the exit step; that one starts a
 * coroutine which waits, puts the plane back at its base and restarts the approach. Bomb checks
 * run on their own cadence through all these phases. The flags shot_down_ and gone_ are shared by
 * the crash, contact and out-of-level paths, so that one plane reports to the wave once.
 */
#include "game/aircraft/AircraftTest.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "game/aircraft/Airspace.h"
#include "game/level/LevelInfo.h"
#include "game/services/Services.h"

namespace game {

namespace {

// The approach and the exit flight both step at this period, 100 steps a second.
constexpr float kBomberStepPeriod = 0.01f;
constexpr float kBomberTurnDistance = 20.0f;

// Rotation that turns the up axis onto a contact normal.
eng::Quat bomber_up_along(const eng::Vec3& normal) {
    const float len = glm::length(normal);
    // A near-zero normal has no direction, and dividing by its length would spoil the rotation, so
    // it falls back to no turn.
    return len > 1e-6f ? glm::rotation(eng::vec3::up, normal / len) : eng::kIdentity;
}

}  // namespace

void AircraftTest::start() {
    Player = eng::find_with_tag("Player");
    invoke_repeating("GotoTarget", Start_Delay, kBomberStepPeriod, [this] { GotoTarget(); });
    // Counted from the start, not from take-off: with the defaults the first check comes at 1.5 s,
    // half a second after the approach begins.
    invoke_repeating("DropBomb", Bomb_Delay, Bomb_Delay, [this] { DropBomb(); });
}

float AircraftTest::HorizontalDistanceToPlayer() const {
    // Infinity fails every range test, so without a player no bomb drops.
    if (!Player) return INFINITY;
    const eng::Vec3 p = Player->transform().position();
    const eng::Vec3 q = transform().position();
    return glm::length(eng::Vec2{p.x - q.x, p.z - q.z});
}

bool AircraftTest::LeftAirspace() {
    if (!OutsideAirspace(transform().position())) return false;
    // A plane that flies out of the level still finishes its target: it will not come back.
    cancel_invoke();
    stop_all_routines();
    // A plane already shot down was reported in CrashLand, and reporting it here again would count
    // it twice.
    if (!shot_down_ && !gone_)
        if (auto info = LevelInfo::_instance.ref()) info->Check_LevelTargets();
    gone_ = true;
    eng::destroy(&game_object());
    return true;
}

void AircraftTest::GotoTarget() {
    if (LeftAirspace() || !Player) return;
    eng::Transform& t = transform();
    const eng::Vec3 player = Player->transform().position();
    Aircraft_Direction = player - t.position();
    // The heading is reset on each step, so the forward test below uses the unrotated forward axis
    // except on steps where look_at has just run.
    t.set_rotation(eng::kIdentity);
    // Each step stands for its own 0.01 s, so the approach keeps its pace at any frame rate.
    const float k = Aircraft_Speed * kBomberStepPeriod;
    // The direction is not normalised, so a step covers a share of the remaining gap: at speed
    // 0.5, k is 0.005, giving 0.5 units at 100 away and 0.1 at 20. The zero y keeps the altitude.
    t.translate({Aircraft_Direction.x * k, 0, Aircraft_Direction.z * k}, eng::Space::World);
    Distance = HorizontalDistanceToPlayer();
    services::AnnounceApproach(announced_, t.position(), player);
    // True in a thin band above each multiple of 5: at 45.1 the remainder is 0.1 and the plane
    // turns to the player, at 47 it is 2 and it does not.
    if (std::fmod(Distance, 5.0f) <= 0.2f) t.look_at(player + eng::Vec3{0, 10, 0});
    if (glm::dot(Aircraft_Direction, t.forward()) <= 0 || Distance <= kBomberTurnDistance) {
        Offset_Direction = (player - t.forward() * 2.0f) - t.position();
        invoke_repeating("GotoTargetOffset", kBomberStepPeriod, kBomberStepPeriod,
                         [this] { GotoTargetOffset(); });
        cancel_invoke("GotoTarget");
    }
}

void AircraftTest::GotoTargetOffset() {
    if (LeftAirspace() || !TargetPoint) return;
    eng::Transform& t = transform();
    eng::Transform& exit = TargetPoint->transform();
    // Here the speed is units per step rather than a share of the gap: 0.5 per 0.01 s makes 50
    // units a second.
    t.set_position(eng::move_towards(t.position(), exit.position(), Aircraft_Speed));
    // Local positions can be compared because BuildBomber makes the plane and its exit point
    // children of the same group.
    if (eng::distance(t.local_position(), exit.local_position()) <= 1.0f) {
        start_routine("GotoBase", GotoBase());
        cancel_invoke("GotoTargetOffset");
    }
}

eng::Routine AircraftTest::GotoBase() {
    co_await eng::wait_seconds(1.0f);
    if (SpawnPoints) transform().set_position(SpawnPoints->transform().position());
    transform().set_rotation(eng::kIdentity);
    // Cleared so that the next run's approach can be announced again.
    announced_ = false;
    cancel_invoke("GotoTargetOffset");
    invoke_repeating("GotoTarget", kBomberStepPeriod, kBomberStepPeriod, [this] { GotoTarget(); });
}

void AircraftTest::DropBomb() {
    Distance = HorizontalDistanceToPlayer();
    // The negated comparison also turns away a NaN distance, which a plain "greater than" test
    // would let through.
    if (!(Distance <= kBombRange) || !Bomb) return;
    eng::instantiate(Bomb, transform().position() - eng::Vec3{0, 2, 0}, eng::kIdentity);
}

void AircraftTest::ApplyDamage(int DamageValue) {
    if (shot_down_) return;
    Plane_Health -= float(DamageValue);
    if (Plane_Health <= 0) CrashLand();
}

void AircraftTest::CrashLand() {
    if (shot_down_ || gone_) return;
    shot_down_ = true;
    eng::Transform& t = transform();
    if (CrashParticle)
        CrashEffect = eng::instantiate(CrashParticle, t.position(), eng::kIdentity, &t);
    auto* rb = get_component<eng::Rigidbody>();
    if (!rb) rb = game_object().add_component<eng::Rigidbody>();
    rb->add_torque({1, 1, 0}, eng::ForceMode::Impulse);
    rb->add_force({0, 0, 1}, eng::ForceMode::Impulse);
    // The flight steps write the position directly and would fight the falling body. This also has
    // to come before CrashFall is scheduled, since it clears every cadence.
    cancel_invoke();
    stop_all_routines();
    if (auto info = LevelInfo::_instance.ref()) info->Check_LevelTargets();
    // The longest a wreck lasts; a contact or a fall below the floor ends it sooner.
    eng::destroy(&game_object(), 5.0f);
    // A wreck that falls past the level's floor without touching anything goes at once.
    invoke_repeating("CrashFall", 1.0f, 1.0f, [this] {
        if (OutsideAirspace(transform().position())) eng::destroy(&game_object());
    });
}

void AircraftTest::on_collision_enter(const eng::Collision& c) {
    // Only a falling plane ends on contact; a flying one shrugs off what bumps into it.
    if (!shot_down_ || gone_) return;
    // Set before the effects so that a further contact does not explode the plane a second time.
    gone_ = true;
    if (ExplosionPrefab) eng::instantiate(ExplosionPrefab, c.point, bomber_up_along(c.normal));
    services::PlayExplosionSound(c.point);
    eng::destroy(&game_object());
}

void AircraftTest::CrashExplode() {
    if (CrashParticle) eng::instantiate(CrashParticle, transform().position(), eng::kIdentity);
    eng::destroy(&game_object(), 5.0f);
}

}  // namespace game
