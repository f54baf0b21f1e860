/*
 * Forwards static calls to the scene manager of the current engine. The manager is looked up on
 * each call, so the calls follow whichever engine is current, and a reference obtained here
 * belongs to that engine alone.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/scene.h"

namespace eng {

// Facade over the current engine's scene manager.
class Scenes {
public:
    static SceneManager& manager();
    static bool load(const std::string& name) { return manager().load(name); }
    static bool load(int index) { return manager().load(index); }
    static std::shared_ptr<AsyncLoad> load_async(const std::string& name) {
        return manager().load_async(name);
    }
    static const std::string& active_name() { return manager().active_name(); }
    static int active_index() { return manager().active_index(); }
    static Scene& active() { return manager().active(); }
    static void keep_across_loads(GameObject* obj) { manager().keep_across_loads(obj); }
};

}  // namespace eng
