#pragma once
#include "engine/core/object.h"

namespace game {

// A door that swings open the first time the player walks into its trigger, and stays open.
class DoorRotate : public eng::Component {
public:
    static inline eng::Registered<DoorRotate> myScript;

    eng::Ref<eng::GameObject> Rotate_obj;  // the door leaf
    bool Is_Rotate = false;

    void awake() override { myScript = this; }
    void on_trigger_enter(eng::Collider& other) override;
};

}  // namespace game
