#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

// The app-wide sound service: one audio source per sound on its child objects, kept across
// scene loads, with stop-all and the sound on/off switch.
class Sound_Manager : public eng::Component {
public:
    static inline eng::Registered<Sound_Manager> _instance;

    eng::Ref<eng::AudioSource> Sound_Menu, Sound_PlayBG, Sound_Levelcomplete, Sound_LeveFail,
        Sound_Button, Sound_Bullet, Sound_Explosion;
    // The game's further shared sounds.
    eng::Ref<eng::AudioSource> Sound_Reload, Sound_Hit, Sound_Footstep;
    std::vector<eng::Ref<eng::AudioSource>> mlist_Sounds;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    void Stop_AllSounds();
    void ChangeSoundState();
    // The master volume from the stored switch (1.0 on, 0.0 off).
    static void ApplySoundState();
};

}  // namespace game
