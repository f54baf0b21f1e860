#pragma once
#include <functional>
#include <string>

#include "engine/core/scene.h"

namespace game {

class MenuHandler;

// What every page step of the menu scene builds on: the scene, the canvas root and the menu
// controller whose OnBtnClick the menu's buttons call.
struct MenuRig {
    eng::Scene& s;
    eng::Transform* root;   // the canvas
    eng::Transform* stage;  // the 3D showcase in front of the camera
    MenuHandler* menu;
};

// The menu scene: the main menu, settings, level selection and the gun upgrade page (with its
// consumables shop and showcase), and the watch-to-unlock pop-up. Each page is one build step
// on a MenuRig; a new page adds a step and, if the menu switches to it, its place in the
// controller's fields.
void build_menu_scene(eng::Scene& s);

}  // namespace game
