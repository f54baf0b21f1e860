#pragma once
#include "engine/core/object.h"

namespace game {

// Hides its object a short while after each time it is switched on.
class Disableit : public eng::Component {
public:
    float Timedelay = 0.15f;

    void on_enable() override {
        invoke("Disableobjnow", Timedelay, [this] { Disableobjnow(); });
    }
    void Disableobjnow() { game_object().set_active(false); }
};

}  // namespace game
