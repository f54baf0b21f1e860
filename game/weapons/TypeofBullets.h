#pragma once
#include <vector>

#include "engine/core/object.h"

namespace game {

// One kind of pooled bullet: its template, how many may ever be created, and those created.
struct TypeofBullets {
    eng::Prefab Objecttoinstantiate;
    int Maximumvalue = 10;
    std::vector<eng::Ref<eng::GameObject>> Objectpool;
};

}  // namespace game
