#pragma once
#include <functional>
#include <vector>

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
        // Keep each request until answer_held(): a video that finishes later (a test's).
        bool hold = false;
    };

    Settings& settings() { return settings_; }
    void show(std::function<void(bool rewarded)> done);
    int shown() const { return shown_; }  // requests that found a video
    // Answers the requests held so far, oldest first; returns how many.
    int answer_held(bool rewarded);

private:
    Settings settings_;
    int shown_ = 0;
    std::vector<std::function<void(bool)>> held_;
};

// The rewarded-video service of the current engine.
RewardedVideo& rewarded_video();

}  // namespace eng::sdk
