#pragma once

namespace game {

// The player's action state, kept by the player controller.
enum class PlayerStates {
    Idle = 0,
    Walking = 1,
    Running = 2,
    Firing = 3,
    CrouchFiring = 4,
    CrouchReloading = 5,
    Jumping = 6,
    Crouch = 7,
    GrenadeThorwing = 8,
    Reloading = 9,
    Hit = 10,
    Dead = 11,
};

}  // namespace game
