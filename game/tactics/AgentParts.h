#pragma once
// The small parts of an agent the brain drives: turning to aim, its sounds and its pose.
#include "engine/core/object.h"

namespace game::tactics {

// Turns the agent towards what it aims at; with nothing to aim at the agent faces where it
// walks.
class AimRotation : public eng::Component {
public:
    float TurnRate = 300.0f;  // degrees per second

    void AimAt(eng::Vec3 point);
    void ClearAim();
    bool HasAim() const { return has_; }
    // Angle in degrees between where the agent faces and the aim point, on the ground plane.
    float AimError() const;

    void update() override;
    void on_disable() override;

private:
    eng::Vec3 point_{0, 0, 0};
    bool has_ = false;
};

// The agent's sounds: a shot at its muzzle.
class AgentSound : public eng::Component {
public:
    float ShotVolume = 0.5f;
    void PlayShot(eng::Vec3 at);
};

// Poses the agent's model from what the brain does and sets the animator's parameters
// ("Speed", "Crouch", "Fire"): a crouch lowers the whole body, hit boxes included.
class AnimationDriver : public eng::Component {
public:
    float CrouchScale = 0.62f;  // share of the standing height left when crouched
    float PoseRate = 5.0f;      // crouch and stand take about 1/PoseRate seconds

    void SetCrouch(bool c) { crouch_ = c; }
    bool Crouching() const { return crouch_; }
    void Fired();

    void update() override;

    // The posed model ("Model" below the agent), found once.
    eng::GameObject* Model();

private:
    bool crouch_ = false;
    eng::Ref<eng::GameObject> model_;
    bool looked_ = false;
};

}  // namespace game::tactics
