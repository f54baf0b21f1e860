#pragma once
#include "engine/core/object.h"

namespace game {

// Hides its object a short while after each time it is switched on.
class DestroyAfter : public eng::Component {
public:
    float destroyAfter = 0.15f;

    void on_enable() override {
        invoke("Setfalse", destroyAfter, [this] { Setfalse(); });
    }
    void Setfalse() { game_object().set_active(false); }
};

}  // namespace game
