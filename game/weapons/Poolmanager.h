#pragma once
#include <vector>

#include "engine/core/object.h"
#include "game/weapons/TypeofBullets.h"

namespace game {

// Hands out the squad soldiers' visible bullets. Returning one means deactivating it.
class Poolmanager : public eng::Component {
public:
    static inline eng::Registered<Poolmanager> Obj;

    std::vector<TypeofBullets> Allbulletobjects;

    void awake() override { Obj = this; }
    // A bullet of kind `indexvalue`, or null when every pooled one is in use.
    eng::GameObject* GetPoolobject(int indexvalue);
};

}  // namespace game
