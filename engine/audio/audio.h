#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/app/engine.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"

namespace eng {

// Where the mixed voices go. The null backend only moves play heads with frame time, so the
// state reads the same as with sound; the device backend mixes on the sound card's thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void frame(Mixer& /*mixer*/, float /*unscaled_dt*/) {}
};

std::unique_ptr<AudioBackend> make_null_audio_backend();
// Opens the default output device; null when there is none (the caller falls back).
std::unique_ptr<AudioBackend> make_device_audio_backend(std::shared_ptr<Mixer> mixer);

// The engine's sound state: the mixer, the backend and the clips known by name.
class AudioSystem : public Subsystem {
public:
    AudioSystem();  // headless engines always use the null backend
    ~AudioSystem() override;
    void run(Phase p, float dt) override;

    Mixer& mixer() { return *mixer_; }
    AudioBackend& backend() { return *backend_; }
    void use_backend(std::unique_ptr<AudioBackend> b);

    std::string sound_dir;  // clips by name come from <sound_dir>/<name>.wav
    ClipPtr clip(const std::string& name);
    void add_clip(ClipPtr clip);

private:
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, ClipPtr> clips_;
    std::map<std::string, bool> missing_;  // names already reported
};

// Facade over the current engine's sound.
class Audio {
public:
    static float master_volume();
    static void set_master_volume(float v);  // clamped to 0..1
    // A one-pass voice at a point in the world, not tied to any source.
    static void play_clip_at_point(const ClipPtr& clip, const Vec3& position, float volume = 1.0f);
    // A clip by name: registered in memory, or loaded once from content/sounds/<name>.wav.
    // Null (reported once) when there is none.
    static ClipPtr clip(const std::string& name);
    static void add_clip(ClipPtr clip);
    static int voice_count();
    static int started_count(const std::string& clip_name);  // voices of the clip started so far
    static const char* backend_name();
    static AudioSystem& system();
};

}  // namespace eng
