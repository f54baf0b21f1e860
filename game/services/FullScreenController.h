#pragma once
#include "engine/core/object.h"

namespace game {

// Forces full-screen mode once, at the first launch ("EnableFullScreen" remembers it).
class FullScreenController : public eng::Component {
public:
    void awake() override;
    void ShowFullScreen();
};

}  // namespace game
