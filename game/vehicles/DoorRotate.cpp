#include "game/vehicles/DoorRotate.h"

#include "engine/physics/collider.h"
#include "engine/tween/tween.h"

namespace game {

void DoorRotate::on_trigger_enter(eng::Collider& other) {
    if (Is_Rotate || other.game_object().tag != "Player") return;
    Is_Rotate = true;
    if (!Rotate_obj) return;
    eng::tween::Options opt;
    opt.delay = 0.4f;
    opt.ease = eng::tween::Ease::Linear;
    opt.local = true;  // about the door's own axes, whichever way it faces
    eng::tween::rotate_to(*Rotate_obj, {0, 0, 280}, opt);
}

}  // namespace game
