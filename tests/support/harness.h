#pragma once
#include <memory>

#include "engine/core/engine.h"

namespace eng::test {

// A fresh engine for one test: in-memory preferences, null audio, fixed frame time, fixed seed.
class Harness {
public:
    explicit Harness(EngineConfig config = {});
    ~Harness();
    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scenes().active(); }
    void step(int frames = 1);
    void run_for(float seconds);
    GameObject* create(const std::string& name, Transform* parent = nullptr) {
        return scene().create(name, parent);
    }

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace eng::test
