#pragma once
// The engine side of tweening: the subsystem that advances every tween after timed calls and
// routines. Components use tween.h.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace eng::tween {

// Drives the tweens (created on first use).
class TweenSystem : public Subsystem {
public:
    static TweenSystem& get();
    void run(Phase phase, float dt) override;

    struct Tween {
        Id id = 0;
        Ref<GameObject> obj;
        Options opt;
        uint64_t created_frame = 0;
        double elapsed = 0;
        int pass = 0;
        bool started = false;
        bool dead = false;
        bool punch = false;                // progress through the punch curve, not the ease
        std::function<void()> begin;       // takes the start values
        std::function<void(float)> apply;  // sets the value for an eased progress
        std::function<void()> finish;      // sets the exact end value
    };
    Id add(GameObject& obj, Options opt, std::function<void()> begin,
           std::function<void(float)> apply, std::function<void()> finish, bool punch = false);
    std::vector<std::unique_ptr<Tween>>& tweens() { return tweens_; }

private:
    void advance(Tween& t, float dt);
    std::vector<std::unique_ptr<Tween>> tweens_;
    Id next_id_ = 0;
};

}  // namespace eng::tween
