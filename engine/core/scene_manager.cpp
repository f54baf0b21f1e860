/*
 * Holds the table of scene builders by name and records requests to switch. Loading by name only
 * stores it in `pending_`, so the active scene stays in place when the call returns. A later
 * request before the switch overwrites the earlier one.
 */
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scenes.h"

namespace eng {

void SceneManager::register_scene(const std::string& name, int build_index, SceneBuilder builder) {
    entries_[name] = Entry{build_index, std::move(builder)};
}
bool SceneManager::has_scene(const std::string& name) const {
    return entries_.count(name) > 0;
}
std::string SceneManager::name_of_index(int index) const {
    // The map is sorted by name, so if two scenes share an index the alphabetically first one is
    // returned.
    for (auto& [n, e] : entries_)
        if (e.index == index) return n;
    return {};
}
bool SceneManager::load(const std::string& name) {
    if (!has_scene(name)) {
        Log::error(str("scene '", name, "' is not registered"));
        return false;
    }
    pending_ = name;
    return true;
}
bool SceneManager::load(int index) {
    std::string n = name_of_index(index);
    if (n.empty()) {
        Log::error(str("no scene has build index ", index));
        return false;
    }
    return load(n);
}
std::shared_ptr<AsyncLoad> SceneManager::load_async(const std::string& name) {
    if (!has_scene(name)) {
        Log::error(str("scene '", name, "' is not registered"));
        return nullptr;
    }
    async_ = std::make_shared<AsyncLoad>();
    async_->name_ = name;
    async_->frames_left_ = 4;
    return async_;
}
void SceneManager::keep_across_loads(GameObject* obj) {
    if (!obj) return;
    // Starts from the root, so passing a child moves the whole tree it belongs to.
    Transform& root = obj->transform().root();
    kept_->adopt(&root.game_object());
}

SceneManager& Scenes::manager() {
    return Engine::current().scenes();
}

}  // namespace eng
