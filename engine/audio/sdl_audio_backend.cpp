// Sound card output through SDL2: the device thread pulls mixed frames from the shared mixer.
#include <SDL.h>

#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Shares ownership of the mixer with the engine. SDL keeps this object's address for the callback,
// so it has to stay in place while the device is open.
class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}
    ~SdlAudioBackend() override {
        // Closing the device ends the callbacks before the members they use are destroyed. The two
        // checks also let a half-finished open() be undone.
        if (device_) SDL_CloseAudioDevice(device_);
        if (inited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "sdl"; }

    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::info(str("no sound: ", SDL_GetError()));
            return false;
        }
        inited_ = true;
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioBackend::callback;
        want.userdata = this;
        // With no changes allowed, SDL converts to whatever the hardware wants and the callback
        // still deals in floats.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device_) {
            Log::info(str("no sound device: ", SDL_GetError()));
            return false;
        }
        // Stored before unpausing: the device opens paused, and the callback reads both values.
        channels_ = have.channels;
        rate_ = have.freq;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

private:
    static void callback(void* self, Uint8* stream, int len) {
        auto* b = static_cast<SdlAudioBackend*>(self);
        // mix adds to what the buffer holds, so it must start silent.
        std::memset(stream, 0, size_t(len));
        // len is in bytes: 8192 / 4 / 2 channels gives 1024 frames.
        int frames = len / int(sizeof(float)) / b->channels_;
        b->mixer_->mix(reinterpret_cast<float*>(stream), frames, b->channels_, b->rate_);
    }
    std::shared_ptr<Mixer> mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool inited_ = false;
    int channels_ = 2;
    int rate_ = 44100;
};
}  // namespace

std::unique_ptr<AudioBackend> make_device_audio_backend(std::shared_ptr<Mixer> mixer) {
    auto b = std::make_unique<SdlAudioBackend>(std::move(mixer));
    if (!b->open()) return nullptr;
    return b;
}

}  // namespace eng
