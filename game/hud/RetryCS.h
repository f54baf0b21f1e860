#pragma once
#include "engine/core/object.h"

namespace game {

// Reloads the active scene, for a control.
class RetryCS : public eng::Component {
public:
    static inline eng::Registered<RetryCS> myScript;

    void awake() override { myScript = this; }
    void LoadScene();
};

}  // namespace game
