/*
 * Publishes the woken component through myScript, keeps a parentless holder across scene loads,
 * and stops only the Sound_Bullet source, leaving Sound_Die playing.
 */
#include "game/services/SoundsManager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scenes.h"

namespace game {

void SoundsManager::awake() {
    myScript = this;
    if (!game_object().transform().parent()) eng::Scenes::keep_across_loads(&game_object());
}

void SoundsManager::StopAllSounds() {
    if (Sound_Bullet)
        if (auto* a = Sound_Bullet->get_component<eng::AudioSource>()) a->stop();
}

}  // namespace game
