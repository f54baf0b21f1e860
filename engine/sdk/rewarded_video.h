#pragma once
#include <functional>

#include "engine/core/engine.h"

namespace eng::sdk {

// Stand-in for a phone ad network's rewarded video. A request is answered on the main thread
// with whether the viewer earned the reward; with no fill it is answered false at once, so a
// caller never waits on a video that will not come. Tests script the outcome.
class RewardedVideo : public Subsystem {
public:
    enum class Outcome { NoFill, Skipped, Rewarded };
    struct Settings {
        Outcome outcome = Outcome::NoFill;
    };

    Settings& settings() { return settings_; }
    void show(std::function<void(bool rewarded)> done);
    int shown() const { return shown_; }  // requests that found a video

private:
    Settings settings_;
    int shown_ = 0;
};

// The rewarded-video service of the current engine.
RewardedVideo& rewarded_video();

}  // namespace eng::sdk
