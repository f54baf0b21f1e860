#include "game/scenes/SceneRegistry.h"

#include "game/services/ServiceInstaller.h"

namespace game {

void register_scenes(eng::SceneManager& scenes) {
    scenes.register_scene("Start", 0, [](eng::Scene& s) { install_services(s); });
    scenes.register_scene("0_Menu", 1, [](eng::Scene&) {});
    scenes.register_scene("LoadingScene", 2, [](eng::Scene&) {});
    scenes.register_scene("1_Mud_Envi", 3, [](eng::Scene&) {});
    scenes.register_scene("2_Military_Envi", 4, [](eng::Scene&) {});
    scenes.register_scene("3_City_Envi", 5, [](eng::Scene&) {});
}

}  // namespace game
