#pragma once
#include "engine/core/object.h"

namespace game {

// Press bounce of a button's parent. Sits on the button; presses reach it through the button.
class ButtonClickEffect : public eng::Component {
public:
    eng::Ref<eng::Component> _img;
    eng::Ref<eng::GameObject> _obj;

    void start() override;
    void on_pointer_down(const eng::PointerEvent&) override;
};

}  // namespace game
