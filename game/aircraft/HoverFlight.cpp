/*
 * Moves and fires a hovering air unit through repeating steps. BeginFlight schedules DroneFly,
 * which advances along the line to the player until it is close enough or the line is used up. It
 * then starts DroneShooting and DroneFlywhenShoot and cancels itself, a one-way switch guarded by
 * the shooting flag. The approach leaves its last position in mvTempPos, and the hover circles
 * around that point. Derived classes provide the moving body, speeds, flag and visuals through
 * virtual methods.
 */
#include "game/aircraft/HoverFlight.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/aircraft/Airspace.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/services/Services.h"

namespace game {

namespace {

constexpr float kHoverStepPeriod = 0.1f;
constexpr float kHoverShotPeriod = 1.0f;
constexpr float kHoverShotRange = 100.0f;
// A curve value of 0.2 moves the unit 1 unit off the line.
constexpr float kSwayScale = 5.0f;
// Curve time gained per approach step; at 40 steps a second that is 0.04 a second.
constexpr float kSwayAdvance = 0.001f;

}  // namespace

template <class Target>
void HoverFlight<Target>::BeginFlight() {
    PlayerPos = eng::find_with_tag("Player");
    if (PlayerPos) mvEndPos = PlayerPos->transform().position();
    // The line's start stays fixed while its end follows the player, so the path swings around
    // this point.
    mvStartPos = Body().position();
    mvTempPos = mvStartPos;
    currentPosition = eng::vec3::zero;
    counter = 0;
    this->invoke_repeating("DroneFly", StartDelay(), kFlyStep, [this] { DroneFly(); });
}

template <class Target>
bool HoverFlight<Target>::LeftAirspace() {
    if (!OutsideAirspace(Body().position())) return false;
    this->cancel_invoke();
    LeaveWave();
    eng::destroy(&this->game_object());
    return true;
}

template <class Target>
void HoverFlight<Target>::LeaveWave() {
    // A unit can reach this both by crashing and by flying out of the level; the flag lets the
    // first call through and no other.
    if (left_wave_) return;
    left_wave_ = true;
    if (auto waves = Level_Info::myScript.ref()) {
        // Removed before the check, so that the check sees the list without this unit.
        waves->RemoveEnemy(&this->game_object());
        waves->checkEnemies();
    }
}

template <class Target>
void HoverFlight<Target>::DroneFly() {
    if (LeftAirspace()) return;
    if (!PlayerPos) PlayerPos = eng::find_with_tag("Player");
    // Without a player the progress stands still, and the search is repeated on the next step.
    if (!PlayerPos) return;
    const eng::Vec3 player = PlayerPos->transform().position();
    eng::Transform& body = Body();
    services::AnnounceApproach(announced_, body.position(), player);
    if (FacesPlayerOnApproach()) body.look_at(player);
    Dist = eng::distance(this->transform().position(), player);
    // Starts the hover on reaching the player or the end of the line. Clearing the flag inside
    // keeps the cadences from being started twice, and Hovering() reads that same flag.
    if ((mfTime >= 1 || Dist <= OffsetDistance) && ShootingFlag()) {
        this->invoke_repeating("DroneShooting", kHoverShotPeriod, kHoverShotPeriod,
                               [this] { DroneShooting(); });
        this->invoke_repeating("DroneFlywhenShoot", kHoverStepPeriod, kHoverStepPeriod,
                               [this] { DroneFlywhenShoot(); });
        SetShootingFlag(false);
        this->cancel_invoke("DroneFly");
    }
    mvEndPos = player;
    mfTime += Speed();
    // Past the end the unit holds its place; the next step then finds mfTime at 1 or more and can
    // switch to the hover. At a speed of 0.005 plus the extra 0.001, the full line takes about 167
    // steps, or some 4.2 seconds.
    if (mfTime > 1) return;
    mvTempPos = LinearMove(mvStartPos, player, mfTime);
    body.set_position(mvTempPos);

    // The schedule is read on the progress before its own extra advance.
    const float t = mfTime;
    mfTime += (t > 0.3f && t <= 0.4f) ? 0.0009f : 0.001f;
    ApproachTilt(t);

    // The sway is an offset from the line, so it does not build up from step to step.
    if (mAnimationCurves.size() >= 2) {
        mvTempPos.y += kSwayScale * mAnimationCurves[1].evaluate(mfCurvetime1);
        mvTempPos.x += kSwayScale * mAnimationCurves[0].evaluate(mfCurvetime1);
    }
    mfCurvetime1 += kSwayAdvance;
    body.set_position(mvTempPos);
}

template <class Target>
void HoverFlight<Target>::DroneFlywhenShoot() {
    if (LeftAirspace()) return;
    eng::Transform& body = Body();
    if (PlayerPos) body.look_at(PlayerPos->transform().position());
    // DroneFly has stopped by now and mvTempPos no longer changes, so each offset is taken from
    // the same centre and does not add up.
    startPosition = mvTempPos;
    counter += ShootHoverspeed * eng::Time::delta();
    // Half the side width across and the forward depth ahead: x = R sin(c), and
    // sqrt(R^2 - x^2) / (R / F) = F |cos(c)|, which also holds for a zero width.
    const float R = SideHoverMovementOffset / 2;
    const float F = ForwardHoverMovementOffset;
    // With the default width 8 and depth 2, R is 4 and F is 2: counter 0 gives (0, 0, 2) and a
    // quarter turn gives (4, 0, 0). The absolute value keeps the path on one side of the centre,
    // along world axes rather than the unit's own.
    currentPosition = {R * std::sin(counter), 0, F * std::fabs(std::cos(counter))};
    body.set_position(startPosition + currentPosition);
}

template <class Target>
void HoverFlight<Target>::DroneShooting() {
    eng::Transform& self = this->transform();
    const eng::Vec3 from =
        self.position() + eng::vec3::right * eng::Random::range(-Player_Offset, Player_Offset);
    // Cleared so that a miss leaves no object from the previous shot behind.
    hit = eng::RaycastHit{};
    // Whatever the ray meets within range sets off the visuals, but a shot that meets nothing
    // shows none.
    if (!eng::Physics::raycast(from, self.forward(), hit, kHoverShotRange, eng::Layers::kAll))
        return;
    ShotVisuals();
    if (!hit.game_object || hit.game_object->tag != "Player") return;
    auto pm = PlayerManager::myScript.ref();
    // Also stops the damage once the player's health is used up.
    if (!pm || !(pm->PlayerHealth > 0)) return;
    // Half the hits deal nothing, and still make the call.
    pm->PlayerDamage(float(eng::Random::range(0, 2)) * HitDamage());
}

template <class Target>
void HoverFlight<Target>::DroneTiltRight(int amount, float seconds) {
    this->transform().rotate(eng::vec3::forward * (float(amount) * seconds), eng::Space::Self);
}

template <class Target>
void HoverFlight<Target>::DroneTiltLeft(int amount, float seconds) {
    this->transform().rotate(eng::vec3::back * (float(amount) * seconds), eng::Space::Self);
}

template <class Target>
void HoverFlight<Target>::TiltDrone() {
    // cnt flips between 0 and 1: at 0 it tilts left, at 1 it tilts right and is set back, so it
    // does not grow.
    if (cnt++ % 2 == 0) {
        DroneTiltLeft(5);
    } else {
        DroneTiltRight(5);
        cnt = 0;
    }
}

template <class Target>
void HoverFlight<Target>::SpawnAtMuzzle(const eng::Prefab& prefab,
                                        const eng::Ref<eng::GameObject>& muzzle,
                                        bool keep_template_rotation) {
    if (!prefab || !muzzle) return;
    eng::Transform& at = muzzle->transform();
    eng::GameObject* o = eng::instantiate(prefab, at.position(), at.rotation(), &at);
    if (!o) return;
    o->transform().set_local_position(eng::vec3::zero);
    // With the turn cleared the effect points exactly as the muzzle does; otherwise the rotation
    // it was created with stays.
    if (!keep_template_rotation) o->transform().set_local_rotation(eng::kIdentity);
}

template <class Target>
void HoverFlight<Target>::AttachCrashEffect() {
    if (!CrashParticle) return;
    eng::Transform& self = this->transform();
    // Placed at the moving body but attached to the unit itself, so it travels with the unit as it
    // falls.
    CrashEffect = eng::instantiate(CrashParticle, Body().position(), eng::kIdentity, &self);
}

template <class Target>
void HoverFlight<Target>::BeginCrash() {
    // Callers test this flag before crashing, which keeps later hits from starting a second crash.
    crashed_ = true;
    this->cancel_invoke();
    AttachCrashEffect();
}

// The method bodies are in this source file, so each target type needs its own instantiation here;
// a new kind of unit without one would fail to link.
template class HoverFlight<DroneTarget>;
template class HoverFlight<HelicopterTarget>;

}  // namespace game
