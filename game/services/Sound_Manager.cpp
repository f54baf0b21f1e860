#include "game/services/Sound_Manager.h"

#include "engine/audio/audio.h"
#include "game/state/StaticVariables.h"

namespace game {

void Sound_Manager::Stop_AllSounds() {
    for (auto& s : mlist_Sounds)
        if (s) s->stop();
}

void Sound_Manager::ChangeSoundState() {
    StaticVariables::set_iSoundStatus(StaticVariables::_iSoundStatus() == 1 ? 0 : 1);
    eng::Audio::set_master_volume(float(StaticVariables::_iSoundStatus()));
}

}  // namespace game
