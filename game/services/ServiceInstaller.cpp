/*
 * Assembles the object that carries the app services. The scene overload creates it, adds the
 * sound holders, then the other services, and keeps it across scene loads. The object overload can
 * also be given an object that already holds some of the ad components, which are then reused.
 */
#include "game/services/ServiceInstaller.h"

#include "engine/core/scenes.h"
#include "game/ads/AdController.h"
#include "game/ads/AdManager.h"
#include "game/ads/CallbacksController.h"
#include "game/config/XMLReader.h"
#include "game/services/AdMobUMPHandler.h"
#include "game/services/FirebaseController.h"
#include "game/services/FullScreenController.h"
#include "game/services/NativeShareHandler.h"
#include "game/services/NotificationHandler.h"
#include "game/services/SoundHolders.h"

namespace game {

void install_services(eng::GameObject& services) {
    // An ad runner already on the object is kept, since a second one would carry its own
    // M_Ad_Configs.
    auto* ads = services.get_component<AdManager>();
    if (!ads) ads = services.add_component<AdManager>();
    auto* reader = services.add_component<XMLReader>();
    // The reader gets its record from the ad runner, so the runner must exist before this point.
    reader->M_Ad_Configs = ads->M_Ad_Configs;
    services.add_component<FirebaseController>();
    if (!services.get_component<AdController>()) services.add_component<AdController>();
    if (!services.get_component<CallbacksController>())
        services.add_component<CallbacksController>();
    // From here on components are added without looking for an existing one, so a second call on
    // the same object would double them.
    services.add_component<AdMobUMPHandler>();
    services.add_component<NotificationHandler>();
    services.add_component<NativeShareHandler>();
    services.add_component<FullScreenController>();
}

eng::GameObject* install_services(eng::Scene& scene) {
    eng::GameObject* obj = scene.create("AdManager");
    install_sound_holders(*obj);
    install_services(*obj);
    eng::Scenes::keep_across_loads(obj);
    return obj;
}

}  // namespace game
