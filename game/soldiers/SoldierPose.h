#pragma once
#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/core/draw_hook.h"
#include "engine/core/ref.h"

namespace game {

// What a body is doing, read from its animator and how it moves.
struct BodyState {
    float speed = 0;         // metres per second over the ground
    bool backwards = false;  // moving against its facing
    bool crouch = false;
    bool aim = false;  // gun shouldered (else carried low)
    bool reload = false;
    bool throwing = false;
    bool hurt = false;
    bool vault = false;
    int death = 0;  // 0 alive, 1 standing, 2 standing head shot, 3 crouched, 4 crouched head shot
    float aim_pitch = 0;  // degrees, positive looks up
};

// An enemy soldier's state number (the animator's "AnimCount") as a body state.
BodyState BodyStateFromEnemy(int anim_count);
// The player's animator parameters as a body state.
BodyState BodyStateFromPlayer(const eng::Animator& a);

// Where a body is in its motions: gait cycles walked, and seconds since each one-off motion
// began (large when it has not happened).
struct BodyClock {
    float time = 0;
    float phase = 0;
    float since_shot = 1e6f;
    float since_reload = 1e6f;
    float since_throw = 1e6f;
    float since_hurt = 1e6f;
    float since_vault = 1e6f;
    float since_death = 1e6f;
};

// Slots of the pose past the joints: how firmly the hands hold the gun (x left, y right; 0 to 1)
// and how far the gun moves from its rest place (metres, in the chest's space).
inline constexpr int kHandsOnGunSlot = 20;
inline constexpr int kGunShiftSlot = 21;

// The wanted pose for a state at a moment, without the quick periodic motions; the animator
// eases the shown pose towards it.
eng::Pose SoldierTargetPose(const BodyState& s, const BodyClock& c);
// Adds the quick motions on top of an eased pose: the gait (scaled by `moving`, lower when
// `crouched`), breathing and recoil (scaled by `alive`).
void AddSoldierMotion(eng::Pose& p, const BodyState& s, const BodyClock& c, float crouched,
                      float alive);

// Poses the soldier bodies below its object from the animator parameters the game sets: idle
// breathing, walk and run cycles matched to the ground speed, backing off, crouching, aiming and
// recoil, reloading, throwing, flinching, vaulting and the four deaths. It runs only when a frame
// is drawn; its clock is the scene's, so a paused game holds still.
class SoldierAnimator : public eng::DrawHook {
public:
    eng::Ref<eng::Animator> animator;  // this object's animator when empty
    bool player = false;               // reads the player's parameters, not a soldier state
    float blend_time = 0.12f;          // time constant of the easing between poses
    // A gun object kept outside the bodies (the game's own, with its muzzle) that is moved to the
    // hands of the visible body in each picture. Only the picture moves it: the game's rules
    // never read where it is.
    eng::Ref<eng::GameObject> follow_gun;

    void before_draw(float scene_time) override;
    const BodyState& state() const { return state_; }
    const BodyClock& clock() const { return clock_; }
    const eng::Pose& shown() const { return shown_; }

private:
    BodyState state_, last_state_;
    BodyClock clock_;
    eng::PoseSmoother smoother_;
    eng::Pose shown_;
    float crouched_ = 0, alive_ = 1;
    bool started_ = false;
    float last_time_ = 0;
    eng::Vec3 last_position_{0, 0, 0};
    int last_shots_ = 0;
};

}  // namespace game
