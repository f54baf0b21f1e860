#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace eng {

class AudioSystem;

// Facade over the current engine's sound.
class Audio {
public:
    static float master_volume();
    static void set_master_volume(float v);  // clamped to 0..1
    // A one-pass voice at a point in the world, not tied to any source; heard from where it is.
    static void play_clip_at_point(const ClipPtr& clip, const Vec3& position, float volume = 1.0f);
    // A clip by name: registered in memory, or loaded once from content/sounds/<name>.wav.
    // Null (reported once) when there is none.
    static ClipPtr clip(const std::string& name);
    static void add_clip(ClipPtr clip);
    static int voice_count();
    static int started_count(const std::string& clip_name);  // voices of the clip started so far
    static const char* backend_name();

    // A voice as it started: what the null backend records, for any backend, so the game can
    // tell a player what sounded and from where.
    struct StartedVoice {
        uint32_t id = 0;  // ids only grow
        std::string clip;
        bool spatial = false;
        Vec3 position{0, 0, 0};
    };
    // The voices sounding now that started after voice `after`, oldest first.
    static std::vector<StartedVoice> voices_after(uint32_t after);
    static AudioSystem& system();
};

}  // namespace eng
