#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component_kind.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/tag.h"

namespace eng {

class GameObject;
class Component;
class Scene;
class Collider;    // engine/physics
struct Collision;  // engine/physics

enum class Space { World, Self };

// Position, rotation and scale of an object, with its place in the hierarchy.
class Transform {
public:
    explicit Transform(GameObject& owner);
    GameObject& game_object() const { return *owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    void set_parent(Transform* parent, bool world_position_stays = true);
    int child_count() const { return int(children_.size()); }
    Transform* child(int i) const { return children_.at(size_t(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    Transform* find(std::string_view path) const;  // "a/b/c" below this transform
    bool is_child_of(const Transform& other) const;
    int sibling_index() const;

    // Local values. A setter that really changes a value marks this subtree's world pose as
    // changed; setting the same value again costs the subtree nothing.
    const Vec3& local_position() const { return local_position_; }
    void set_local_position(const Vec3& p) {
        if (p != local_position_) {
            local_position_ = p;
            changed();
        }
    }
    const Quat& local_rotation() const { return local_rotation_; }
    void set_local_rotation(const Quat& q) { assign_rotation(glm::normalize(q)); }
    const Vec3& local_scale() const { return local_scale_; }
    void set_local_scale(const Vec3& s) {
        if (s != local_scale_) {
            local_scale_ = s;
            changed();
        }
    }
    Vec3 local_euler_angles() const { return to_euler(local_rotation_); }
    void set_local_euler_angles(const Vec3& e) { assign_rotation(euler(e)); }

    // World values, from a cache rebuilt only after this transform or an ancestor changed.
    Vec3 position() const { return Vec3(world().matrix[3]); }
    void set_position(const Vec3& p);
    Quat rotation() const { return world().rotation; }
    void set_rotation(const Quat& q);
    Vec3 euler_angles() const { return to_euler(rotation()); }
    void set_euler_angles(const Vec3& e) { set_rotation(euler(e)); }
    Vec3 lossy_scale() const { return world().scale; }
    const Mat4& local_to_world() const { return world().matrix; }
    const Mat4& world_to_local() const;

    // Changes whenever the world pose changes (own values, an ancestor's, or the parent), so a
    // follower (a collider, a renderer, an agent) that kept the last stamp it read knows
    // whether it has anything to do. Never 0.
    uint64_t world_stamp() const { return stamp_; }

    // Directions and helpers
    Vec3 forward() const { return rotation() * vec3::forward; }
    Vec3 right() const { return rotation() * vec3::right; }
    Vec3 up() const { return rotation() * vec3::up; }
    void set_forward(const Vec3& f) { set_rotation(look_rotation(f)); }
    void look_at(const Vec3& target, const Vec3& world_up = vec3::up);
    void look_at(const Transform& target, const Vec3& world_up = vec3::up) {
        look_at(target.position(), world_up);
    }
    void translate(const Vec3& d, Space space = Space::Self);
    void rotate(const Vec3& euler_degrees, Space space = Space::Self);
    void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
    Vec3 transform_point(const Vec3& p) const;
    Vec3 inverse_transform_point(const Vec3& p) const;
    Vec3 transform_direction(const Vec3& d) const;
    Vec3 inverse_transform_direction(const Vec3& d) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    struct World {
        Mat4 matrix{1};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    const World& world() const {
        if (dirty_) refresh_world();
        return world_;
    }
    void refresh_world() const;
    void assign_rotation(const Quat& q) {
        if (q != local_rotation_) {
            local_rotation_ = q;
            changed();
        }
    }
    // Marks this subtree changed. A dirty transform's descendants are all dirty (a cache is
    // only rebuilt after its parent's), so the walk stops at the first dirty one.
    void changed();
    void mark_changed(uint64_t stamp);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_position_{0, 0, 0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
    mutable World world_;
    mutable Mat4 inverse_{1};
    mutable bool dirty_ = false;
    mutable bool inverse_dirty_ = false;
    uint64_t stamp_;
};

struct PointerEvent {
    int pointer_id = 0;
    Vec2 position{0, 0};  // screen pixels, origin bottom-left
    Vec2 delta{0, 0};
    Vec2 press_position{0, 0};
};

// Base of every behaviour. Hooks are optional; see the engine's frame order.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    // Components come from a slab of their own so the per-frame passes walk memory in order.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compare_tag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    bool is_active_and_enabled() const;
    bool started() const { return started_; }
    bool is_destroyed() const { return destroyed_; }

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // The base versions mark the component as not needing the call, so the engine skips it.
    virtual void update();
    virtual void fixed_update();
    virtual void late_update();
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_pointer_down(const PointerEvent&) {}
    virtual void on_pointer_up(const PointerEvent&) {}
    virtual void on_pointer_click(const PointerEvent&) {}
    virtual void on_begin_drag(const PointerEvent&) {}
    virtual void on_drag(const PointerEvent&) {}
    virtual void on_end_drag(const PointerEvent&) {}
    // The mouse wheel over the element: `delta` in wheel notches.
    virtual void on_scroll(const PointerEvent&) {}

    // Timed calls by name, on scaled scene time. They go on while the object is inactive and end
    // when the component is destroyed.
    void invoke(const std::string& name, float delay, std::function<void()> fn);
    void invoke_repeating(const std::string& name, float delay, float period,
                          std::function<void()> fn);
    void cancel_invoke(const std::string& name);
    void cancel_invoke();
    bool is_invoking(const std::string& name) const;
    bool is_invoking() const;

    // Routines; they stop when the object becomes inactive or is destroyed.
    void start_routine(const std::string& name, Routine routine);
    void start_routine(Routine routine) { start_routine(std::string(), std::move(routine)); }
    void stop_routine(const std::string& name);
    void stop_all_routines();
    bool is_routine_running(const std::string& name) const;

    template <class T>
    T* get_component() const;
    template <class T>
    T* get_component_in_parent() const;
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;

    // This component's class record; null until it is attached to an object.
    const ComponentKind* class_record() const { return record_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    GameObject* owner_ = nullptr;
    const ComponentKind* record_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_called_ = false;  // on_enable ran without a matching on_disable
    bool runs_ = false;            // started_ && enabled_called_: all a per-frame pass tests
    bool destroyed_ = false;
    int slots_[3] = {-1, -1, -1};  // index in the scene's fixed, update and late lists
    void leave_list(int which);
    void refresh_enabled_state();
    void mark_started() {
        started_ = true;
        runs_ = enabled_called_;
    }
    void set_enabled_called(bool on) {
        enabled_called_ = on;
        runs_ = on && started_;
    }
};

// `dynamic_cast<T*>(c)` for a component, answered from its class record's table once the class
// has been asked about T.
template <class T>
T* component_cast(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const ComponentKind* k = c->class_record();
        if (!k) return dynamic_cast<T*>(c);  // not attached yet: no record to ask
        const size_t id = ComponentKind::target<U>();
        int64_t v = k->entry(id);
        if (v == ComponentKind::kUnknown) {
            v = ComponentKind::encode(c, dynamic_cast<U*>(c));
            k->learn(id, v);
        }
        return v == ComponentKind::kNot ? nullptr : static_cast<T*>(ComponentKind::decode(c, v));
    }
}

// A named thing in a scene with a transform and components.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    ObjectTag tag{this};
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);
    bool compare_tag(std::string_view t) const { return tag == t; }
    bool is_destroying() const { return destroying_; }

    template <class T, class... Args>
    T* add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        static_cast<Component*>(raw)->record_ = &ComponentKind::of<T>();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = component_cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = component_cast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* get_component_in_parent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->game_object().get_component<T>()) return c;
        return nullptr;
    }
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (auto* c = get_component<T>()) return c;
        for (Transform* ch : transform_.children())
            if (auto* c = ch->game_object().get_component_in_children<T>(include_inactive))
                return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child lookup by path ("Body/Head"), like Transform::find.
    GameObject* find_child(std::string_view path) const;

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Engine;
    friend void destroy(GameObject*, float);
    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = component_cast<T>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->game_object().collect_in_children<T>(out, include_inactive);
    }
    void attach(std::unique_ptr<Component> c);
    void refresh_active();  // recompute active_in_hierarchy for this subtree
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroying_ = false;
};

template <class T>
T* Component::get_component() const {
    return owner_->get_component<T>();
}
template <class T>
T* Component::get_component_in_parent() const {
    return owner_->get_component_in_parent<T>();
}
template <class T>
T* Component::get_component_in_children(bool inc) const {
    return owner_->get_component_in_children<T>(inc);
}

// Destroys an object (with its children) or a component at the end of the frame, or after a delay.
void destroy(GameObject* obj, float delay = 0.0f);
void destroy(Component* c, float delay = 0.0f);
inline void destroy(Ref<GameObject> obj, float delay = 0.0f) {
    destroy(obj.get(), delay);
}

// Switches an optional object on or off; an empty reference is skipped.
inline void set_active(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->set_active(on);
}

// Object templates: a named builder that creates an object tree under the given scene.
struct Prefab {
    std::string name;
    std::function<GameObject*(Scene&)> build;
    explicit operator bool() const { return bool(build); }
};
GameObject* instantiate(const Prefab& prefab, const Vec3& position = vec3::zero,
                        const Quat& rotation = Quat{1, 0, 0, 0}, Transform* parent = nullptr);

// While one is alive, awake and on_enable of new components wait until the outermost batch
// closes, so a builder can set fields first (as when a scene is loaded).
struct ConstructionBatch {
    ConstructionBatch();
    ~ConstructionBatch();
    ConstructionBatch(const ConstructionBatch&) = delete;
    ConstructionBatch& operator=(const ConstructionBatch&) = delete;
};

// A count that moves whenever an object is made, marked for destruction or deleted, moved in
// the hierarchy or switched on or off, or a component is added, deleted or switched: a reader
// that kept the last value knows whether objects may look different. Names and tags are plain
// fields and do not move it.
uint64_t scene_changes();

// Creates an empty object in the active scene (under `parent` when given).
GameObject* create_object(const std::string& name, Transform* parent = nullptr);
GameObject* find_with_tag(std::string_view tag);
std::vector<GameObject*> find_all_with_tag(std::string_view tag);
GameObject* find_object(std::string_view name);  // first active object with that name

}  // namespace eng
