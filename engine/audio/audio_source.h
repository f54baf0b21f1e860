#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace eng {

// Plays clips from an object. Volume, pitch, loop and mute may be changed while playing; the
// change reaches the voices at the end of the frame. Disabling the source stops it.
class AudioSource : public Component {
public:
    ClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool play_on_awake = false;  // starts `clip` when the source is enabled
    // Heard from where the object is (volume and pan from the listening camera); otherwise
    // the same in both ears wherever it is (music, the menus' sounds).
    bool spatial = false;

    void play();  // restarts `clip` from the beginning
    void stop();  // stops the clip and every one-shot of this source
    void pause();
    void unpause();
    void play_one_shot(const ClipPtr& c, float volume_scale = 1.0f);
    // A one-shot heard from `position` (always positional), still this source's: its volume,
    // mute and stop apply.
    void play_one_shot_at(const ClipPtr& c, const Vec3& position, float volume_scale = 1.0f);
    bool is_playing() const;  // the clip or any one-shot is sounding (paused: false)
    float time() const;       // play head of the clip, seconds

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void late_update() override;

private:
    float effective(float scale) const;
    uint32_t voice_ = 0;
    bool paused_ = false;
    struct Shot {
        uint32_t id;
        float scale;
        bool placed = false;  // heard from its own point, not from the source
    };
    std::vector<Shot> shots_;
};

}  // namespace eng
