#pragma once
#include "engine/core/object.h"

namespace game {

// Schedules a check that does nothing; kept so scenes that carry it build.
class Checkexplosion : public eng::Component {
public:
    void start() override {
        invoke("Check", 1.0f, [] {});
    }
};

}  // namespace game
