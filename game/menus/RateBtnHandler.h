#pragma once
#include <cstdint>

#include "engine/core/object.h"

namespace game {

// A rate button that greys itself out once the player has rated.
class RateBtnHandler : public eng::Component {
public:
    void on_enable() override;
    void on_disable() override;
    void start() override;

    void RateSuccess();
    void RateFailure();

private:
    uint64_t subscription_ = 0;
    uint64_t click_ = 0;
    void SetInteractable(bool on);
};

}  // namespace game
