#include "engine/render/view_scale.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

namespace {
constexpr int kSettleFrames = 20;         // after a step, before anything is read
constexpr int kUpHold = 30;               // frames of headroom in a row before a step up
constexpr int kTrialFrames = 60;          // a step up taken back within these has failed
constexpr int kFailedHoldFirst = 120;     // frames before a failed size is tried again...
constexpr int kFailedHoldMost = 60 * 60;  // ... doubling each time, up to a minute
constexpr double kSlowerThan = 0.95;      // two frames in three over this share of it: down
constexpr double kPacedSlowerThan = 1.1;  // paced by the display: a missed frame is slow
constexpr int kPacedUpHold = 300;         // paced: frames at the display's pace before a try
constexpr double kUpFits = 0.85;          // a step up when its frame would take this share

float view_scale_on_grid(float s) {
    return std::round(s / ViewScaler::kStep) * ViewScaler::kStep;
}
}  // namespace

void ViewScaler::set_range(float floor, float ceiling) {
    ceiling = std::clamp(ceiling, 0.1f, 1.0f);
    floor = std::clamp(floor, 0.1f, ceiling);
    if (floor == floor_ && ceiling == ceiling_) return;
    floor_ = floor;
    ceiling_ = ceiling;
    scale_ = std::clamp(scale_, floor_, ceiling_);
    count_ = 0;
}

void ViewScaler::reset() {
    scale_ = ceiling_;
    count_ = 0;
    wait_ = 0;
    slow_run_ = 0;
    since_up_ = 1 << 20;
    failed_ = 2.0f;
    failed_hold_ = 0;
}

void ViewScaler::moved_to(float s) {
    scale_ = std::clamp(s, floor_, ceiling_);
    count_ = 0;
    slow_run_ = 0;
    wait_ = kSettleFrames;
}

float ViewScaler::frame(double seconds) {
    // Hitches (a level loading, the window hidden) say nothing about the drawing.
    if (!(seconds > 0) || seconds > 0.5) return scale_;
    if (since_up_ < (1 << 20)) ++since_up_;
    if (wait_ > 0) {
        --wait_;
        return scale_;
    }
    times_[next_] = seconds;
    next_ = (next_ + 1) % times_.size();
    if (++count_ < kWindow) return scale_;
    std::array<double, kWindow> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Down when most frames are slow, up when even the slower ones leave room: the gap
    // between the two keeps a wobbling frame time from moving the size.
    const double quick = sorted[kWindow / 3], slow = sorted[kWindow * 3 / 4];

    // Slow for half a window in a row, so a burst of slow frames alone does not count.
    const double slower_than = paced_ ? kPacedSlowerThan : kSlowerThan;
    slow_run_ = quick > kTargetSeconds * slower_than ? slow_run_ + 1 : 0;
    if (slow_run_ >= kWindow / 2 && scale_ > floor_) {
        if (since_up_ < kTrialFrames + kSettleFrames) {
            // The step up did not fit after all: back, and try that size again much later.
            failed_ = scale_;
            failed_hold_ =
                failed_hold_ ? std::min(failed_hold_ * 2, kFailedHoldMost) : kFailedHoldFirst;
            since_up_ = 1 << 20;
            moved_to(up_from_);
            return scale_;
        }
        // As if the whole frame followed the pixel count: a step at least, at most a quarter.
        float want = scale_ * float(std::sqrt(kTargetSeconds * 0.95 / quick));
        want = std::clamp(view_scale_on_grid(want), scale_ - 0.25f, scale_ - kStep);
        moved_to(std::max(want, floor_));
        return scale_;
    }
    if (since_up_ >= kTrialFrames + kSettleFrames && scale_ >= failed_ - 1e-3f) {
        failed_ = 2.0f;  // it fits now
        failed_hold_ = 0;
    }
    if (scale_ < ceiling_) {
        const float up = std::min(view_scale_on_grid(scale_ + kStep), ceiling_);
        const double k = double(up) / double(scale_);
        const bool room =
            paced_ ? slow <= kTargetSeconds * 1.05 : slow * k * k < kTargetSeconds * kUpFits;
        if (!room) {
            count_ = kWindow;  // the hold counts frames with headroom in a row
            return scale_;
        }
        const int least = paced_ ? kPacedUpHold : kUpHold;
        const int hold = up >= failed_ - 1e-3f ? std::max(least, failed_hold_) : least;
        if (count_ >= kWindow + hold) {
            up_from_ = scale_;
            since_up_ = 0;
            moved_to(up);
        }
    }
    return scale_;
}

}  // namespace eng::render
