#pragma once
#include "engine/core/random.h"

namespace game {

// Two candidate damage values; each application draws one of them with equal chance.
struct DamagePair {
    float first = 0;
    float second = 0;
    float Draw() const { return eng::Random::range(0, 2) == 0 ? first : second; }
};

}  // namespace game
