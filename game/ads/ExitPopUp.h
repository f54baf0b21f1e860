#pragma once
#include <memory>

#include "engine/core/object.h"
#include "engine/net/bitmap.h"

namespace game {

// The exit confirmation. Only the promotion picture slots are here so far.
class ExitPopUp : public eng::Component {
public:
    static inline eng::Ref<ExitPopUp> instance;
    std::shared_ptr<const eng::Sprite> ExitAdImg_L, ExitAdImg_P;

    void awake() override { instance = this; }
    // Puts the downloaded exit promotion into the variant of the screen's orientation.
    void SetExitAdTexture();
};

}  // namespace game
