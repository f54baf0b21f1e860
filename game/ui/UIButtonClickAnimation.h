#pragma once
#include "engine/core/object.h"

namespace game {

// Press bounce of the element itself. Presses reach it through a control on the same object.
class UIButtonClickAnimation : public eng::Component {
public:
    void on_pointer_down(const eng::PointerEvent&) override;
};

}  // namespace game
