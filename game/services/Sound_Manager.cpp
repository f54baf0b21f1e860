/*
 * Collects the audio sources of the direct children so they can be stopped together, and switches
 * sound through the global master volume from a status held in StaticVariables. Both the wake-up
 * and the toggle go through ApplySoundState, so the volume follows the stored status.
 */
#include "game/services/Sound_Manager.h"

#include "engine/audio/audio.h"
#include "engine/core/scenes.h"
#include "game/state/StaticVariables.h"

namespace game {

void Sound_Manager::awake() {
    _instance = this;
    if (!game_object().transform().parent()) eng::Scenes::keep_across_loads(&game_object());
    mlist_Sounds.clear();
    for (eng::Transform* child : game_object().transform().children())
        if (auto* src = child->game_object().get_component<eng::AudioSource>())
            mlist_Sounds.emplace_back(src);
    ApplySoundState();
}

void Sound_Manager::on_enable() {
    if (!_instance) _instance = this;
}

void Sound_Manager::on_disable() {
    // Another component may hold the slot by now, and its claim must survive this one's shutdown.
    if (_instance.get() == this) _instance = nullptr;
}

void Sound_Manager::Stop_AllSounds() {
    for (auto& s : mlist_Sounds)
        if (s) s->stop();
}

void Sound_Manager::ChangeSoundState() {
    StaticVariables::set_iSoundStatus(StaticVariables::_iSoundStatus() == 1 ? 0 : 1);
    ApplySoundState();
}

void Sound_Manager::ApplySoundState() {
    eng::Audio::set_master_volume(StaticVariables::_iSoundStatus() == 1 ? 1.0f : 0.0f);
}

}  // namespace game
