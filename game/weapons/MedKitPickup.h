#pragma once
#include "engine/core/object.h"

namespace game {

// A medkit lying in the level: the player walking into its trigger adds `Count` medkits to the
// stock and the pickup goes.
class MedKitPickup : public eng::Component {
public:
    int Count = 1;
    float SpinSpeed = 90;  // degrees per second, so it catches the eye

    void update() override;
    void on_trigger_enter(eng::Collider& other) override;

private:
    bool taken_ = false;
};

}  // namespace game
