#include "game/services/SoundsManager.h"

#include "engine/audio/audio_source.h"

namespace game {

void SoundsManager::StopAllSounds() {
    if (Sound_Bullet)
        if (auto* a = Sound_Bullet->get_component<eng::AudioSource>()) a->stop();
}

}  // namespace game
