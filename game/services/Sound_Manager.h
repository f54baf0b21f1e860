#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

// The app-wide sound service: one audio source per sound on its child objects.
class Sound_Manager : public eng::Component {
public:
    static inline eng::Ref<Sound_Manager> _instance;

    eng::Ref<eng::AudioSource> Sound_Menu, Sound_PlayBG, Sound_Levelcomplete, Sound_LeveFail,
        Sound_Button, Sound_Bullet, Sound_Explosion;
    std::vector<eng::Ref<eng::AudioSource>> mlist_Sounds;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    void Stop_AllSounds();
    void ChangeSoundState();
};

}  // namespace game
