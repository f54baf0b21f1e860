/*
 * Answers a video request from the configured outcome before show returns, counting it unless
 * there was no fill.
 */
#include "engine/sdk/rewarded_video.h"

namespace eng::sdk {

void RewardedVideo::show(std::function<void(bool)> done) {
    const Outcome o = settings_.outcome;
    if (o != Outcome::NoFill) ++shown_;
    if (done) done(o == Outcome::Rewarded);
}

RewardedVideo& rewarded_video() {
    return Engine::current().subsystem<RewardedVideo>();
}

}  // namespace eng::sdk
