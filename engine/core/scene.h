#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {

// A loaded scene: owns its objects and the presentation values the renderer reads.
class Scene {
public:
    Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }

    GameObject* create(const std::string& name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;

    // Presentation: the sky above the horizon and the ground colour below it, which also light
    // surfaces from above and below (hemisphere light, scaled by `ambient`); one sun shining
    // along `light_direction`; fog that starts `fog_start` metres from the camera and thickens by
    // `fog_density` per metre towards the horizon's colour.
    Color sky_color{0.55f, 0.7f, 0.9f, 1};
    Color ground_color{0.35f, 0.3f, 0.22f, 1};
    Vec3 light_direction{-0.4f, -1.0f, 0.3f};
    Color sun_color{1.0f, 0.95f, 0.85f, 1};
    Color ambient{0.35f, 0.35f, 0.38f, 1};
    float fog_start = 30.0f;
    float fog_density = 0.01f;

    // Moves an object tree from its scene into this one (re-parenting across scenes, keeping).
    void adopt(GameObject* obj);
    // Destroys every object now, running on_disable and on_destroy.
    void clear();

    // This scene's objects tagged `tag` in creation order, live or not (callers filter); empty
    // for "Untagged", which is not indexed.
    const std::vector<GameObject*>& tagged(std::string_view tag) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;
    friend class Component;
    friend class ObjectTag;
    std::string name_;
    int build_index_;
    // Tagged objects by tag, each list in creation order (`ObjectTag::order_`). Declared before
    // the objects so it outlives them while they are freed.
    std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
    std::uint64_t next_order_ = 0;
    void place(GameObject* obj);  // gives a new or arriving object the next place in the order
    void index_tag(GameObject* obj);
    void unindex_tag(GameObject* obj, const std::string& tag, std::uint64_t order);
    void detach_tags();
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Per-frame call lists in creation order (fixed, update, late); an emptied slot holds
    // `list_hole()`, which never runs, until the end of the frame compacts the list. `starting_`
    // holds components whose start has not run yet.
    std::vector<Component*> lists_[3];
    static Component* list_hole();
    std::vector<Component*> starting_;
    bool has_holes_ = false;
    void enlist(Component* c);
    void delist(Component* c);
};

using SceneBuilder = std::function<void(Scene&)>;

// Progress of a background load; the switch happens a few frames later.
class AsyncLoad {
public:
    float progress() const { return progress_; }  // 0..0.9 while loading, 1 once switched
    bool is_done() const { return done_; }
    const std::string& scene_name() const { return name_; }

private:
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    float progress_ = 0;
    int frames_left_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    void register_scene(const std::string& name, int build_index, SceneBuilder builder);
    bool has_scene(const std::string& name) const;
    std::string name_of_index(int index) const;
    // Switches at the end of the frame. Unknown names are refused with an error line.
    bool load(const std::string& name);
    bool load(int build_index);
    std::shared_ptr<AsyncLoad> load_async(const std::string& name);
    Scene& active() { return *active_; }
    const std::string& active_name() const { return active_->name(); }
    int active_index() const { return active_->build_index(); }
    Scene& kept() { return *kept_; }
    // Moves a root object (and its tree) to the scene that survives loads.
    void keep_across_loads(GameObject* obj);
    bool switch_pending() const { return !pending_.empty(); }

private:
    friend class Engine;
    struct Entry {
        int index;
        SceneBuilder builder;
    };
    std::map<std::string, Entry> entries_;
    std::unique_ptr<Scene> active_ = std::make_unique<Scene>("Untitled", -1);
    std::unique_ptr<Scene> kept_ = std::make_unique<Scene>("KeptAcrossLoads", -2);
    std::string pending_;
    std::shared_ptr<AsyncLoad> async_;
};

// Every live component of type T in the kept and the active scene, in creation order.
template <class T>
std::vector<T*> find_objects_of_type(bool include_inactive = false);

}  // namespace eng

namespace eng {
std::vector<Component*> live_components(bool include_inactive);
template <class T>
std::vector<T*> find_objects_of_type(bool include_inactive) {
    std::vector<T*> out;
    for (Component* c : live_components(include_inactive))
        if (auto* t = component_cast<T>(c)) out.push_back(t);
    return out;
}
template <class T>
T* find_object_of_type(bool include_inactive = false) {
    for (Component* c : live_components(include_inactive))
        if (auto* t = component_cast<T>(c)) return t;
    return nullptr;
}
}  // namespace eng
