#include "engine/sdk/rewarded_video.h"

namespace eng::sdk {

void RewardedVideo::show(std::function<void(bool)> done) {
    const Outcome o = settings_.outcome;
    if (o != Outcome::NoFill) ++shown_;
    if (settings_.hold) {
        held_.push_back(std::move(done));
        return;
    }
    if (done) done(o == Outcome::Rewarded);
}

int RewardedVideo::answer_held(bool rewarded) {
    auto held = std::move(held_);
    held_.clear();
    for (auto& cb : held)
        if (cb) cb(rewarded);
    return int(held.size());
}

RewardedVideo& rewarded_video() {
    return Engine::current().subsystem<RewardedVideo>();
}

}  // namespace eng::sdk
