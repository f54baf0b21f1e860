#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace eng {

// The set of sounding voices. Every backend shares it: the null backend moves the play heads
// with frame time, the device backend moves them as it mixes. Thread-safe (the device mixes on
// its own thread).
class Mixer {
public:
    using VoiceId = uint32_t;

    // How loud a voice reaches each ear, master volume included.
    struct Gains {
        float left = 0, right = 0;
    };
    // What one voice sounds like this moment (for tests and the headless record).
    struct VoiceInfo {
        VoiceId id = 0;
        std::string clip;
        bool spatial = false;
        Vec3 position{0, 0, 0};
        Gains gains;
    };
    // A positional voice is full volume within `near` metres of the listener, falls off as
    // near/distance beyond that and is silent past `far`.
    struct Rolloff {
        float near = 4.0f, far = 150.0f;
    };

    VoiceId start(ClipPtr clip, float volume, float pitch, bool loop);
    void stop(VoiceId id);
    void set_paused(VoiceId id, bool paused);
    void set_params(VoiceId id, float volume, float pitch, bool loop);
    void set_position(VoiceId id, const Vec3& p);
    // Positional voices take volume and pan from where they are relative to the listener.
    void set_spatial(VoiceId id, bool on);
    void set_listener(const Vec3& position, const Vec3& right);
    Gains gains(VoiceId id) const;  // zero when gone
    std::vector<VoiceInfo> voices() const;
    Rolloff rolloff() const;
    void set_rolloff(Rolloff r);
    bool exists(VoiceId id) const;      // started and neither stopped nor finished
    bool playing(VoiceId id) const;     // exists and not paused
    float play_head(VoiceId id) const;  // seconds into the clip; 0 when gone
    int voice_count() const;
    // How many voices of the clip named `clip_name` were started so far.
    int started_count(const std::string& clip_name) const;

    float master_volume() const;
    void set_master_volume(float v);

    // Moves every unpaused play head by `seconds` (times pitch); drops finished voices.
    void advance(double seconds);
    // Adds the voices into `out` (interleaved, `channels` per frame, `rate` Hz, zeroed by the
    // caller) and moves the play heads by what was mixed; linear resampling, no limiter beyond a
    // final clamp.
    void mix(float* out, int frames, int channels, int rate);

private:
    struct Voice {
        VoiceId id = 0;
        ClipPtr clip;
        double head = 0;  // in clip frames
        float volume = 1, pitch = 1;
        bool loop = false, paused = false, spatial = false;
        Vec3 position{0, 0, 0};
    };
    Gains gains_of(const Voice& v) const;
    const Voice* find(VoiceId id) const;
    Voice* find(VoiceId id);
    static bool step(Voice& v, double frames);  // false once a one-pass voice has ended

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::map<std::string, int, std::less<>> started_;
    float master_ = 1.0f;
    VoiceId next_ = 1;
    Vec3 listener_{0, 0, 0}, listener_right_{1, 0, 0};
    Rolloff rolloff_;
};

}  // namespace eng
