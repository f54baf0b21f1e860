#include "game/services/ServiceInstaller.h"

#include "engine/core/scenes.h"
#include "game/ads/AdManager.h"
#include "game/config/XMLReader.h"
#include "game/services/FirebaseController.h"

namespace game {

eng::GameObject* install_services(eng::Scene& scene) {
    eng::GameObject* obj = scene.create("AdManager");
    auto* ads = obj->add_component<AdManager>();
    auto* reader = obj->add_component<XMLReader>();
    reader->M_Ad_Configs = ads->M_Ad_Configs;
    obj->add_component<FirebaseController>();
    eng::Scenes::keep_across_loads(obj);
    return obj;
}

}  // namespace game
