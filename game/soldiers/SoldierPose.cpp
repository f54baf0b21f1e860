/*
 * Turns animator parameters and a body's movement into joint angles and puts them on the soldier
 * bodies below the object. For each drawn frame SoldierAnimator reads a BodyState, advances a
 * BodyClock, builds a target pose from both, eases the shown pose towards it and only then adds
 * gait, breathing and recoil. Once the skeleton has taken the pose, a two-bone reach bends the
 * arms until the hands meet the gun's grips. The pose functions are layers: stand, kneel and
 * hold_gun lay down a base that the one-off motions then change, so their order matters. Angles
 * are in degrees.
 */
#include "game/soldiers/SoldierPose.h"

#include <algorithm>
#include <cmath>

#include "game/enemies/EnemyState.h"
#include "game/soldiers/SoldierBody.h"

namespace game {

using eng::Pose;
using eng::Quat;
using eng::Vec3;

namespace {

using J = SoldierJoint;

constexpr float kTau = 6.2831853f;

// A joint's enum value is its slot in the pose, 0 to 12. Slots 20 and 21 carry the hand weights
// and the gun shift, so added joints must stay below them.
Vec3& at(Pose& p, J j) {
    return p[int(j)];
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Smoothstep: the slope is zero at both ends, so the windows built on it start and stop without a
// jerk. An input of 0.25 gives 0.0625 * 2.5, about 0.16.
float smooth01(float v) {
    v = clamp01(v);
    return v * v * (3 - 2 * v);
}

// 0 before `a`, rising to 1 at `b`.
float window_in(float t, float a, float b) {
    // The floor on the width makes a window of no width a near-instant step instead of a division
    // by zero.
    return smooth01((t - a) / std::max(b - a, 1e-4f));
}

// Rises over [a, b], holds, falls over [c, d].
float window(float t, float a, float b, float c, float d) {
    // Expects a <= b <= c <= d. If b came after c the two ramps would overlap and the peak would
    // stay below 1.
    return window_in(t, a, b) * (1 - window_in(t, c, d));
}

// Lengths in seconds, compared with the since_ times of BodyClock. Those start at 1e6, so a motion
// that has not happened yet is already past its end and adds nothing.
constexpr float kReloadTime = 2.2f, kThrowTime = 1.2f, kHurtTime = 0.45f, kVaultTime = 1.1f;

// Assigns instead of adding, so it has to come first. The arm angles matter only as far as a hand
// is off the gun.
void stand(Pose& p) {
    at(p, J::Spine) = {3, 0, 0};
    at(p, J::Chest) = {2, 0, 0};
    at(p, J::Head) = {-4, 0, 0};
    at(p, J::HipL) = {-2, 0, -3};
    at(p, J::HipR) = {-2, 0, 3};
    at(p, J::KneeL) = {5, 0, 0};
    at(p, J::KneeR) = {5, 0, 0};
    at(p, J::ShoulderL) = {-10, 0, -8};
    at(p, J::ShoulderR) = {-10, 0, 8};
    at(p, J::ElbowL) = {-20, 0, 0};
    at(p, J::ElbowR) = {-20, 0, 0};
}

// One knee down, the other foot forward: behind cover.
void kneel(Pose& p) {
    p.root_offset = {0, -0.5f, 0};
    at(p, J::Spine) = {12, 0, 0};
    at(p, J::Chest) = {6, 0, 0};
    at(p, J::Head) = {-14, 0, 0};
    at(p, J::HipL) = {-80, 0, -6};
    at(p, J::KneeL) = {82, 0, 0};
    at(p, J::HipR) = {-8, 0, 6};
    at(p, J::KneeR) = {98, 0, 0};
}

void gait(Pose& p, const BodyState& s, float phase, float crouched, float alive) {
    const float run = clamp01((s.speed - 2.2f) / 1.6f);
    const float move = clamp01(s.speed / 1.2f) * alive;
    if (move <= 0) return;
    const float sw = std::sin(kTau * phase);
    float swing = (24 + 16 * run) * move * (1 - 0.55f * crouched);
    float knee = (28 + 44 * run) * move * (1 - 0.6f * crouched);
    at(p, J::HipL).x += -swing * sw;
    at(p, J::HipR).x += swing * sw;
    // A knee bends most as its leg swings through.
    at(p, J::KneeL).x += knee * clamp01(0.5f + 0.5f * std::sin(kTau * phase + 1.3f));
    // The same curve as the left knee, half a cycle later.
    at(p, J::KneeR).x += knee * clamp01(0.5f - 0.5f * std::sin(kTau * phase + 1.3f));
    at(p, J::Pelvis).y += 5 * sw * move;
    at(p, J::Chest).y -= 4 * sw * move;
    // Each arm swings against the leg on its own side. A hand that is fully on the gun hides this,
    // because hands_on_gun replaces the arm's rotations afterwards.
    at(p, J::ShoulderL).x += 0.8f * swing * sw;
    at(p, J::ShoulderR).x -= 0.8f * swing * sw;
    // The doubled angle dips the body twice per cycle, once for each step.
    p.root_offset.y -= (0.015f + 0.035f * run) * move * (0.5f + 0.5f * std::cos(2 * kTau * phase));
    at(p, J::Spine).x += (s.backwards ? -5.0f : 12.0f * run) * move;
}

// Upper body: the gun shouldered (aim) or carried across the chest, hands on it.
void hold_gun(Pose& p, const BodyState& s) {
    // Both hands fully on the gun. This and the gun angles below are plain assignments, so reload,
    // throw, vault and death must run after this function to have an effect.
    p[kHandsOnGunSlot] = {1, 1, 0};
    if (s.aim) {
        float pitch = std::clamp(s.aim_pitch, -60.0f, 60.0f);
        // The pitch is shared out 40/40/20 over spine, chest and head, so the head ends up with
        // all of it. Looking up 30 degrees leans them back by 12, 12 and 6.
        at(p, J::Spine).x -= pitch * 0.4f;
        at(p, J::Chest).x -= pitch * 0.4f;
        at(p, J::Chest).y += 22;
        at(p, J::Head).y -= 20;
        at(p, J::Head).x -= pitch * 0.2f;
        // Undoes the 22 degrees the chest was turned, so the body stands at an angle while the gun
        // still points ahead.
        at(p, J::Gun) = {0, -22, 0};
    } else {
        at(p, J::Chest).y += 8;
        at(p, J::Head).y -= 8;
        at(p, J::Gun) = {24, -42, -12};
    }
}

void breathe(Pose& p, float t) {
    // One breath takes 3.6 seconds.
    float b = std::sin(kTau * t / 3.6f);
    at(p, J::Chest).x += 1.3f * b;
    at(p, J::Head).x -= 0.8f * b;
    at(p, J::ShoulderL).z -= 1.0f * b;
    at(p, J::ShoulderR).z += 1.0f * b;
}

void recoil(Pose& p, float since) {
    if (since > 0.35f || since < 0) return;
    // The kick halves about every 0.05 s. At the 0.35 s cut-off under one percent is left, so
    // stopping there does not show.
    float k = std::exp(-since * 14.0f);
    at(p, J::Gun).x -= 8 * k;
    at(p, J::Chest).x -= 3 * k;
    at(p, J::Head).x -= 2 * k;
}

void reload(Pose& p, float t) {
    if (t > kReloadTime) return;
    // The gun tilts within 0.25 s, stays tilted and levels out over the last 0.3 s, reaching zero
    // just as the early return takes over.
    float w = window(t, 0, 0.25f, kReloadTime - 0.3f, kReloadTime);
    at(p, J::Gun) += Vec3{26, 0, 30} * w;
    // The left hand leaves the gun for a fresh magazine at the belt and comes back.
    float away = window(t, 0.2f, 0.55f, 1.3f, 1.7f);
    // Lowering the weight lets the shoulder and elbow angles below show; at full weight the reach
    // would keep the hand on the grip. The hand is back at 1.7 s, before the gun starts to level
    // at 1.9 s.
    p[kHandsOnGunSlot].x *= 1 - away;
    at(p, J::ShoulderL) += Vec3{-25, 0, -10} * away;
    at(p, J::ElbowL) += Vec3{-70, 0, 0} * away;
    at(p, J::Head).x += 15 * w;
}

void throw_motion(Pose& p, float t) {
    if (t > kThrowTime) return;
    float w = window(t, 0, 0.15f, kThrowTime - 0.25f, kThrowTime);
    // The wind-up fades from 0.45 to 0.65 s while the release rises from 0.45 to 0.6 s. The
    // overlap carries the arm over from -165 to -85 degrees without a stop at rest between them.
    float wind = window(t, 0.05f, 0.4f, 0.45f, 0.65f);
    float release = window(t, 0.45f, 0.6f, 0.8f, kThrowTime);
    // Both hands let go, otherwise the reach would pin the throwing arm to the gun.
    p[kHandsOnGunSlot] *= 1 - w;
    at(p, J::Gun) += Vec3{55, 0, 0} * w;
    at(p, J::ShoulderR) += Vec3{-165 * wind - 85 * release, 0, 15 * wind};
    at(p, J::ElbowR) += Vec3{-70 * wind - 10 * release, 0, 0};
    at(p, J::ShoulderL) += Vec3{-70, 0, -10} * w;
    at(p, J::Chest) += Vec3{-8 * wind + 12 * release, -25 * wind + 30 * release, 0};
    at(p, J::Spine).x += 10 * release;
}

void flinch(Pose& p, float t) {
    if (t > kHurtTime || t < 0) return;
    // Half a sine wave: nothing at the start and the end, strongest at 0.225 s.
    float k = std::sin(3.14159f * clamp01(t / kHurtTime));
    at(p, J::Chest) += Vec3{-14, 0, 6} * k;
    at(p, J::Head) += Vec3{-18, 8, 0} * k;
    at(p, J::KneeL).x += 10 * k;
    at(p, J::KneeR).x += 10 * k;
}

void vault(Pose& p, float t) {
    if (t > kVaultTime) return;
    float w = window(t, 0, 0.2f, 0.8f, kVaultTime);
    float up = std::sin(3.14159f * clamp01(t / kVaultTime));
    p.root_offset.y += 0.12f * up;
    at(p, J::HipL) += Vec3{-75, 0, 0} * w;
    at(p, J::KneeL) += Vec3{95, 0, 0} * w;
    at(p, J::HipR) += Vec3{-35, 0, 0} * w;
    at(p, J::KneeR) += Vec3{100, 0, 0} * w;
    at(p, J::Spine).x += 22 * w;
    // Only the left hand leaves the gun; the right keeps holding it through the vault.
    p[kHandsOnGunSlot].x *= 1 - w;
    at(p, J::ShoulderL) += Vec3{-20, 0, -15} * w;
}

// A body that falls over: feet fixed, the rest turning down like a plank, limbs going slack.
void death(Pose& p, int kind, float t) {
    const bool head_shot = kind == 2 || kind == 4;
    const bool crouched = kind == 3 || kind == 4;
    // With no weight on either hand the reach is skipped, so the arm angles set below are the ones
    // that show.
    p[kHandsOnGunSlot] = {0, 0, 0};
    float snap = head_shot ? window(t, 0, 0.12f, 0.25f, 0.6f) : 0.0f;
    at(p, J::Head).x -= 35 * snap;
    at(p, J::Chest).x -= 15 * snap;
    const float start = head_shot ? 0.08f : 0.2f, length = head_shot ? 0.55f : 0.75f;
    // A standing body hit elsewhere than the head starts to fall at 0.2 s and is down at 0.95 s; a
    // head shot takes from 0.08 to 0.63 s. Halfway through, `u` is 0.5 and `fall` only 0.25, about
    // 21 of the 86 degrees.
    float u = clamp01((t - start) / length);
    float fall = u * u;  // a toppling body speeds up
    float hunch = window(t, 0, 0.2f, 0.5f, 0.9f);
    at(p, J::Spine).x += 18 * hunch * (head_shot ? 0.0f : 1.0f);
    float slack = window_in(t, start, start + length);
    if (crouched && !head_shot) {
        // Topples onto its side.
        p.root_euler.z += 84 * fall;
        // Mixing from the current offset lets a kneeling body, whose root is lowered, pass
        // smoothly to its lying height.
        p.root_offset = glm::mix(p.root_offset, Vec3{-0.35f, 0.12f, 0}, slack);
        at(p, J::HipL) = glm::mix(at(p, J::HipL), Vec3{-50, 0, -10}, slack);
        at(p, J::KneeL) = glm::mix(at(p, J::KneeL), Vec3{70, 0, 0}, slack);
        at(p, J::HipR) = glm::mix(at(p, J::HipR), Vec3{-30, 0, 5}, slack);
        at(p, J::KneeR) = glm::mix(at(p, J::KneeR), Vec3{50, 0, 0}, slack);
    } else {
        // Forwards onto the face, or backwards from a head shot.
        const float dir = head_shot ? -1.0f : 1.0f;
        p.root_euler.x += dir * 86 * fall;
        // Only a head shot gets here crouched, so `dir` is then -1 and the shift along z is +0.4.
        Vec3 lying{0, head_shot ? 0.16f : 0.15f, crouched ? -0.4f * dir : 0.0f};
        p.root_offset = glm::mix(p.root_offset, lying, slack);
        for (J leg : {J::HipL, J::HipR}) at(p, leg) = glm::mix(at(p, leg), Vec3{-4, 0, 0}, slack);
        for (J knee : {J::KneeL, J::KneeR})
            at(p, knee) = glm::mix(at(p, knee), Vec3{8 + 30 * hunch, 0, 0}, slack);
        at(p, J::Spine) = glm::mix(at(p, J::Spine), Vec3{0, 0, 0}, slack);
    }
    at(p, J::Chest) = glm::mix(at(p, J::Chest), Vec3{0, 0, 0}, slack);
    at(p, J::Head) = glm::mix(at(p, J::Head), Vec3{head_shot ? -20.0f : 10.0f, 25, 0}, slack);
    // Arms end up flat on the ground: out to the sides, or forwards for a body on its side; the
    // gun drops beside the body.
    const bool side = crouched && !head_shot;
    at(p, J::ShoulderL) =
        glm::mix(at(p, J::ShoulderL), side ? Vec3{-80, 0, -10} : Vec3{0, 0, -70}, slack);
    at(p, J::ShoulderR) =
        glm::mix(at(p, J::ShoulderR), side ? Vec3{-70, 0, 10} : Vec3{0, 0, 75}, slack);
    at(p, J::ElbowL) = glm::mix(at(p, J::ElbowL), Vec3{-5, 0, 0}, slack);
    at(p, J::ElbowR) = glm::mix(at(p, J::ElbowR), Vec3{-5, 0, 0}, slack);
    // The mix starts from a fixed angle, not from how the gun was held, so the target drops the
    // gun's muzzle at once and the pose smoother softens the jump.
    at(p, J::Gun) = glm::mix(Vec3{60, 0, 0}, side ? Vec3{0, 0, 0} : Vec3{-90, 0, 0}, slack);
    p[kGunShiftSlot] = (side ? Vec3{0, -0.1f, 0} : Vec3{0.3f, 0.1f, -0.3f}) * slack;
}

// Turns `from` onto `to` by the shortest arc.
Quat arc(const Vec3& from, const Vec3& to) {
    // glm::rotation needs unit vectors. Neither input may have zero length, as it could not be
    // normalized.
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

// Two-bone reach in the chest's space: shoulder and elbow rotations that put the hand at
// `target`, the elbow bending towards `hint`.
void reach(const Vec3& shoulder, const Vec3& target, const Vec3& hint, Quat& upper, Quat& lower) {
    // Law of cosines on the triangle of shoulder, elbow and hand. With the hand 0.4 m away, cos_a
    // is about 0.74, which puts the elbow 0.21 m along the line to the target and 0.2 m out to the
    // side.
    const float a = SoldierBody::kUpperArm, b = SoldierBody::kForearm;
    Vec3 d = target - shoulder;
    float len = glm::length(d);
    Vec3 dir = len > 1e-4f ? d / len : Vec3{0, -1, 0};
    // The lower limit is above the 0.02 m difference of the two bones and the upper one just below
    // their sum, so a triangle exists for each length. A target out of reach gets a nearly
    // straight arm pointing at it.
    len = std::clamp(len, 0.05f, a + b - 1e-3f);
    float cos_a = std::clamp((a * a + len * len - b * b) / (2 * a * len), -1.0f, 1.0f);
    float sin_a = std::sqrt(1 - cos_a * cos_a);
    // Keeps only the part of the hint at right angles to the reach. If the hint lies along the
    // reach nothing is left, and the elbow falls back to pointing down.
    Vec3 side = hint - dir * glm::dot(hint, dir);
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vec3{0, -1, 0};
    Vec3 elbow = shoulder + dir * (a * cos_a) + side * (a * sin_a);
    Vec3 hand = shoulder + dir * len;
    upper = arc({0, -1, 0}, elbow - shoulder);
    // The forearm hangs below the upper arm, so its direction is first brought into the upper
    // arm's space. Both bones point along -y when unrotated.
    lower = arc({0, -1, 0}, glm::inverse(upper) * (hand - elbow));
}

// Must run after the skeleton has taken the pose and the anchor has been moved, since it reads the
// anchor's place and blends from the arms' posed rotations.
void hands_on_gun(SoldierBody& body, const Pose& pose) {
    eng::GameObject* gun = body.gun_anchor.get();
    if (!gun) return;
    const Vec3 w = pose[kHandsOnGunSlot];
    eng::Transform& gt = gun->transform();
    struct Arm {
        float weight;
        SoldierJoint shoulder, elbow;
        eng::Ref<eng::GameObject> grip;
        Vec3 at, hint;
    };
    Arm arms[2] = {
        {w.x, J::ShoulderL, J::ElbowL, body.grip_left, body.shoulder_left, {-0.7f, -1, -0.3f}},
        {w.y, J::ShoulderR, J::ElbowR, body.grip_right, body.shoulder_right, {0.8f, -1, -0.2f}}};
    eng::Transform& chest = gt.parent() ? *gt.parent() : gt;
    for (Arm& arm : arms) {
        if (arm.weight <= 0.01f || !arm.grip) continue;
        Vec3 target =
            gt.local_position() + gt.local_rotation() * arm.grip->transform().local_position();
        Quat upper, lower;
        reach(arm.at, target, arm.hint, upper, lower);
        eng::Transform* sh = chest.find(arm.shoulder == J::ShoulderL ? "ShoulderL" : "ShoulderR");
        if (!sh) continue;
        eng::Transform* el = sh->find(arm.elbow == J::ElbowL ? "ElbowL" : "ElbowR");
        if (!el) continue;
        float t = std::min(arm.weight, 1.0f);
        // A partial weight leaves the arm between its posed angle and the grip, which is how a
        // hand glides off the gun and back.
        sh->set_local_rotation(glm::slerp(sh->local_rotation(), upper, t));
        el->set_local_rotation(glm::slerp(el->local_rotation(), lower, t));
    }
}

}  // namespace

// Numbers without a case of their own give a plain state with the gun carried low. The hurt states
// also set `aim`, so the flinch plays over a shouldered gun.
BodyState BodyStateFromEnemy(int anim_count) {
    using S = EnemyState;
    BodyState b;
    switch (S(anim_count)) {
        case S::Alert:
        case S::StandandFire:
        case S::FiretoRun:
        case S::StandFireforFR:
        case S::G_StndFire:
        case S::RunandFire:
            b.aim = true;
            break;
        case S::Crouch:
        case S::CrouchFire:
            b.crouch = b.aim = true;
            break;
        case S::StandReload:
        case S::RunReload:
        case S::StandReloadforFR:
            b.reload = true;
            break;
        case S::CrouchReload:
            b.crouch = b.reload = true;
            break;
        case S::Hurt:
            b.hurt = b.aim = true;
            break;
        case S::CrouchHit:
            b.hurt = b.crouch = b.aim = true;
            break;
        case S::G_Throw:
            b.throwing = true;
            break;
        case S::NormalDeath:
            b.death = 1;
            break;
        case S::HeadshotDeath:
            b.death = 2;
            break;
        case S::CrouchDeath:
            b.death = 3;
            break;
        case S::CrouchHeadshot:
            b.death = 4;
            break;
        default:  // idle, patrol walk and runs: gun carried
            break;
    }
    return b;
}

BodyState BodyStateFromPlayer(const eng::Animator& a) {
    BodyState b;
    b.crouch = a.get_bool("Is_Crouch");
    b.aim = true;  // the player's gun is always up, under the crosshair
    b.reload = a.get_bool("Is_Reload");
    b.throwing = a.get_bool("Is_Grenade");
    b.hurt = a.get_bool("Is_Hit1") || a.get_bool("Is_Hit2");
    b.vault = a.get_bool("IsVault") || a.get_bool("IsVault_Back");
    // The player's deaths use kinds 1 and 3 only; no parameter read here tells a head shot apart.
    if (a.get_bool("Is_Dead")) b.death = b.crouch ? 3 : 1;
    b.aim_pitch = a.get_float("AimInput_V");
    b.backwards = a.get_float("Input_V") < -0.1f;
    return b;
}

Pose SoldierTargetPose(const BodyState& s, const BodyClock& c) {
    Pose p;
    stand(p);
    // An enemy's crouched death does not set `crouch`, so death kinds 3 and 4 ask for the kneel
    // themselves.
    if (s.crouch || (s.death >= 3)) {
        Pose k = p;
        kneel(k);
        // Moving while crouched rises from the kneel to a low walk.
        float moving = clamp01(s.speed / 1.0f);
        p = eng::blend(k, p, moving * 0.45f);
        // Sets the height directly instead of leaving it to the blend: 0.5 m down when still, 0.4
        // m at 0.5 m/s and 0.3 m from 1 m/s on.
        if (moving > 0) p.root_offset.y = glm::mix(-0.5f, -0.3f, moving);
    }
    if (s.death == 0) {
        hold_gun(p, s);
        reload(p, c.since_reload);
        throw_motion(p, c.since_throw);
        flinch(p, c.since_hurt);
        vault(p, c.since_vault);
    } else {
        // Death starts from the pose the soldier held, then takes the hands off the gun and fades
        // the limbs into lying angles.
        hold_gun(p, s);
        death(p, s.death, c.since_death);
    }
    return p;
}

void AddSoldierMotion(Pose& p, const BodyState& s, const BodyClock& c, float crouched,
                      float alive) {
    gait(p, s, c.phase, crouched, alive);
    if (alive <= 0) return;
    // Built in a pose of its own so that `alive` can scale breathing and recoil together. The gait
    // has already applied `alive` itself.
    Pose quick;
    breathe(quick, c.time);
    recoil(quick, c.since_shot);
    p = eng::add(p, quick, alive);
}

void SoldierAnimator::before_draw(float now) {
    if (!animator) animator = get_component<eng::Animator>();
    eng::Animator* a = animator.get();
    const Vec3 position = transform().position();
    // The first frame has no previous time to measure from, so it counts as zero seconds.
    float dt = started_ ? now - last_time_ : 0.0f;
    if (dt < 0) dt = 0;

    state_ =
        a ? (player ? BodyStateFromPlayer(*a) : BodyStateFromEnemy(a->get_integer("AnimCount")))
          : BodyState{};

    // Ground speed and direction from how far the body moved since the last picture.
    Vec3 moved = position - last_position_;
    moved.y = 0;
    float dist = glm::length(moved);
    if (!started_ || dist > 3.0f) dist = 0;  // a jump to a new place is not a step
    float raw = dt > 1e-4f ? dist / dt : clock_.time > 0 ? state_.speed : 0.0f;
    // Smooths the speed with a time constant of 0.15 s; a 60 Hz frame closes about a tenth of the
    // gap. With no time passed `k` is 0 and the last speed stays, so a paused body does not change
    // its gait.
    float k = dt > 0 ? 1 - std::exp(-dt / 0.15f) : 0.0f;
    state_.speed = last_state_.speed + (raw - last_state_.speed) * k;
    if (dist > 1e-4f) {
        Vec3 local = glm::inverse(transform().rotation()) * moved;
        // Counts as backwards when over 30 percent of the step goes against the facing, that is,
        // more than about 107 degrees off straight ahead. A pure sidestep does not.
        state_.backwards = state_.backwards || local.z < -0.3f * dist;
    } else {
        // A body that has just stopped keeps its direction until the smoothed speed falls to 0.2
        // m/s, so the lean does not flip while the gait fades out.
        state_.backwards = last_state_.backwards && state_.speed > 0.2f;
    }
    const float stride = 1.1f + 0.35f * state_.speed;
    // The phase advances by distance, not time, which keeps the feet in step with the ground. At 2
    // m/s one cycle covers 1.8 m.
    clock_.phase += (state_.backwards ? -dist : dist) / stride;
    clock_.time = now;

    // One-off motions start when their flag rises.
    auto rose = [&](bool now_on, bool before, float& since) {
        // Only the rising edge restarts the clock. A flag held longer than its motion does not
        // repeat it; it has to drop for at least one drawn frame first.
        if (now_on && (!before || !started_))
            since = 0;
        else
            since += dt;
    };
    rose(state_.reload, last_state_.reload, clock_.since_reload);
    rose(state_.throwing, last_state_.throwing, clock_.since_throw);
    rose(state_.hurt, last_state_.hurt, clock_.since_hurt);
    rose(state_.vault, last_state_.vault, clock_.since_vault);
    rose(state_.death != 0, last_state_.death != 0, clock_.since_death);
    int shots = a ? a->trigger_count("Fire") : 0;
    // A changed count starts one kick, however many shots fell between two pictures.
    if (shots != last_shots_)
        clock_.since_shot = 0;
    else
        clock_.since_shot += dt;
    last_shots_ = shots;

    Pose target = SoldierTargetPose(state_, clock_);
    // Deaths follow closely; other changes ease in. The quick motions go on top afterwards, so
    // easing never dulls a stride.
    float tc = state_.death ? 0.07f : blend_time;
    // `shown_` is replaced here in each frame, so the motions added to it below never pile up.
    shown_ = smoother_.step(target, dt, tc);
    // The first frame jumps straight to the current stance instead of easing in from upright.
    float ease = started_ ? 1 - std::exp(-dt / std::max(blend_time, 1e-3f)) : 1.0f;
    crouched_ += ((state_.crouch ? 1.0f : 0.0f) - crouched_) * ease;
    alive_ += ((state_.death ? 0.0f : 1.0f) - alive_) * ease;
    AddSoldierMotion(shown_, state_, clock_, crouched_, alive_);
    const Pose& shown = shown_;
    for (SoldierBody* body : game_object().get_components_in_children<SoldierBody>()) {
        body->skeleton.apply(shown);
        // Set from the rest place each time, so the shift does not add up over frames.
        if (eng::GameObject* g = body->gun_anchor.get())
            g->transform().set_local_position(body->gun_rest + shown[kGunShiftSlot]);
        hands_on_gun(*body, shown);
        ++body->poses_applied;
        // The game's own gun object goes where the hands hold it.
        if (eng::GameObject* g = follow_gun.get(); g && body->gun_anchor) {
            eng::Transform& anchor = body->gun_anchor->transform();
            g->transform().set_position(anchor.position());
            g->transform().set_rotation(anchor.rotation());
        }
    }

    // Saved last, because the speed filter and the edge tests above compare against the previous
    // frame.
    last_state_ = state_;
    last_position_ = position;
    last_time_ = now;
    started_ = true;
}

}  // namespace game
