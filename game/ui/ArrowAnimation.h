#pragma once
#include <vector>

#include "engine/core/object.h"

namespace game {

// A running light: switches its arrows on one after the other, 0.1 s apart, over and over.
// Works with 5 or 3 arrows; each arrow hides itself again.
class ArrowAnimation : public eng::Component {
public:
    static inline eng::Registered<ArrowAnimation> myScript;

    std::vector<eng::Ref<eng::GameObject>> Arrows;

    void awake() override { myScript = this; }
    void start() override;

private:
    eng::Routine RunArrows(int count);
};

}  // namespace game
