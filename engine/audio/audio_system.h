#pragma once
// The engine side of sound: the mixer, the output backend and the clips by name. Components
// use audio.h and audio_source.h.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/core/engine.h"

namespace eng {

// Where the mixed voices go. The null backend only moves play heads with frame time, so the
// state reads the same as with sound; the device backend mixes on the sound card's thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void frame(Mixer& /*mixer*/, float /*unscaled_dt*/) {}
};

// The silent backend. It also keeps what each voice sounded like in its first frame (clip,
// both ears' gains), so a run without a sound card can be checked for what a player would hear.
class NullAudioBackend : public AudioBackend {
public:
    struct Heard {
        std::string clip;
        bool spatial = false;
        Vec3 position{0, 0, 0};
        float left = 0, right = 0;
    };
    const char* name() const override { return "null"; }
    void frame(Mixer& mixer, float dt) override;
    const std::vector<Heard>& heard() const { return heard_; }
    void clear_heard() { heard_.clear(); }

private:
    std::vector<Heard> heard_;
    Mixer::VoiceId last_seen_ = 0;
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

}  // namespace eng
