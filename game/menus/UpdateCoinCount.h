#pragma once
#include "engine/core/object.h"

namespace eng {
class Text;
}

namespace game {

// A label that shows the coin balance, updated every frame.
class UpdateCoinCount : public eng::Component {
public:
    eng::Ref<eng::Text> _CoinText;
    int currentCoinVal = -1;

    void awake() override { OnAwake(); }
    void OnAwake();
    void update() override;
};

}  // namespace game
