#pragma once
#include <array>
#include <cstddef>

namespace eng::render {

// Chooses the 3D view's resolution scale from how long frames take: steps down while frames
// run slower than the target rate and back up once the frame at the next step would still
// fit. Every step waits for a window of frames at the new size, and a step up that had to be
// taken back is tried again ever more rarely, so the picture does not flicker between sizes.
class ViewScaler {
public:
    static constexpr double kTargetSeconds = 1.0 / 60.0;
    static constexpr float kStep = 0.05f;  // scales are multiples of this
    static constexpr int kWindow = 12;     // frames read before a step

    // The range the scale moves in; the scale is kept inside it.
    void set_range(float floor, float ceiling);
    // Back to the ceiling, forgetting what was measured.
    void reset();
    // Frames wait for the display (vsync): a frame at the display's pace is not slow, and as it
    // shows no headroom, a step up is tried now and then instead.
    void set_paced(bool on) { paced_ = on; }
    // One frame took `seconds` at scale(); returns the scale for the next frame.
    float frame(double seconds);
    float scale() const { return scale_; }
    float floor() const { return floor_; }
    float ceiling() const { return ceiling_; }

private:
    void moved_to(float s);
    float floor_ = 0.5f, ceiling_ = 1.0f, scale_ = 1.0f;
    std::array<double, kWindow> times_{};
    std::size_t next_ = 0;  // where the next frame's time goes
    int count_ = 0;         // frames read at this scale
    int wait_ = 0;          // frames still to pass before reading
    int slow_run_ = 0;      // frames in a row that read slow
    // The last step up: from where, and frames since (it is on trial for a while).
    float up_from_ = 0;
    int since_up_ = 1 << 20;
    // A size that was tried and taken back, and how long to wait before trying it again.
    float failed_ = 2.0f;
    int failed_hold_ = 0;
    bool paced_ = false;
};

}  // namespace eng::render
