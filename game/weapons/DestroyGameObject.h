#pragma once
#include <vector>

#include "engine/core/object.h"

namespace game {

// Removes the listed objects each time its own object is switched on.
class DestroyGameObject : public eng::Component {
public:
    static inline eng::Registered<DestroyGameObject> myScript;

    std::vector<eng::Ref<eng::GameObject>> DelObj;

    void awake() override { myScript = this; }
    void on_enable() override {
        for (auto& o : DelObj)
            if (o) eng::destroy(o.get());
    }
};

}  // namespace game
