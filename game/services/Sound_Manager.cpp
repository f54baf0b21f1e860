#include "game/services/Sound_Manager.h"

#include "engine/audio/audio.h"
#include "game/state/StaticVariables.h"

namespace game {

void Sound_Manager::awake() {
    _instance = this;
    mlist_Sounds.clear();
    for (int i = 0; i < transform().child_count(); ++i)
        if (auto* src = transform().child(i)->game_object().get_component<eng::AudioSource>())
            mlist_Sounds.push_back(src);
}

void Sound_Manager::on_enable() {
    if (!_instance) _instance = this;
}

void Sound_Manager::on_disable() {
    if (_instance == this) _instance = nullptr;
}

void Sound_Manager::Stop_AllSounds() {
    for (auto& s : mlist_Sounds)
        if (s) s->stop();
}

void Sound_Manager::ChangeSoundState() {
    StaticVariables::set_iSoundStatus(StaticVariables::_iSoundStatus() == 1 ? 0 : 1);
    eng::Audio::set_master_volume(float(StaticVariables::_iSoundStatus()));
}

}  // namespace game
