/*
 * Builds two groups of audio sources and wires them to the two sound components. SoundChild makes
 * one child object with a configured source, and install_sound_holders stores each result in a
 * named field. Sound_Manager, on the services object, receives the sources themselves, while
 * SoundsManager, on an object of its own, receives the objects that carry them.
 */
#include "game/services/SoundHolders.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scenes.h"
#include "game/services/Sound_Manager.h"
#include "game/services/SoundsManager.h"

namespace game {

namespace sound_holders_detail {

// The source belongs to the new child object, so the caller gets a pointer to wire up and not one
// to delete.
eng::AudioSource* SoundChild(eng::GameObject& holder, const char* name, const char* clip,
                             float volume, bool loop = false) {
    eng::GameObject* o = eng::Scenes::active().create(name, &holder.transform());
    auto* src = o->add_component<eng::AudioSource>();
    src->clip = eng::Audio::clip(clip);
    src->volume = volume;
    src->loop = loop;
    return src;
}

}  // namespace sound_holders_detail

void install_sound_holders(eng::GameObject& services) {
    namespace shd = sound_holders_detail;
    // The children first: the holder collects them when it wakes.
    auto* menu = shd::SoundChild(services, "Sound_Menu", "music_menu", 0.55f, true);
    auto* play = shd::SoundChild(services, "Sound_PlayBG", "music_level", 0.45f, true);
    auto* won = shd::SoundChild(services, "Sound_Levelcomplete", "level_complete", 0.9f);
    auto* lost = shd::SoundChild(services, "Sound_LeveFail", "level_fail", 0.9f);
    auto* button = shd::SoundChild(services, "Sound_Button", "click", 0.8f);
    auto* bullet = shd::SoundChild(services, "Sound_Bullet", "gunshot", 0.8f);
    auto* blast = shd::SoundChild(services, "Sound_Explosion", "explosion", 1.0f);
    auto* reload = shd::SoundChild(services, "Sound_Reload", "reload", 0.8f);
    auto* hit = shd::SoundChild(services, "Sound_Hit", "hit", 0.8f);
    auto* step = shd::SoundChild(services, "Sound_Footstep", "footstep", 0.5f);
    auto* sm = services.get_component<Sound_Manager>();
    // A Sound_Manager already on the object is reused and has its fields pointed at the new
    // sources.
    if (!sm) sm = services.add_component<Sound_Manager>();
    sm->Sound_Menu = menu;
    sm->Sound_PlayBG = play;
    sm->Sound_Levelcomplete = won;
    sm->Sound_LeveFail = lost;
    sm->Sound_Button = button;
    sm->Sound_Bullet = bullet;
    sm->Sound_Explosion = blast;
    sm->Sound_Reload = reload;
    sm->Sound_Hit = hit;
    sm->Sound_Footstep = step;

    eng::GameObject* player = eng::Scenes::active().create("SoundsManager");
    // Shares its name with the single gunshot above, but this one repeats until
    // SoundsManager::StopAllSounds stops it.
    auto* loop = shd::SoundChild(*player, "Sound_Bullet", "gunfire_loop", 0.7f, true);
    auto* die = shd::SoundChild(*player, "Sound_Die", "die", 0.9f);
    auto* holder = player->add_component<SoundsManager>();
    // The holder keeps the object, and StopAllSounds looks up its source at the time of the call.
    holder->Sound_Bullet = &loop->game_object();
    holder->Sound_Die = &die->game_object();
    eng::Scenes::keep_across_loads(player);
}

}  // namespace game
