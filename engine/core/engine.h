#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"

namespace eng {

class Engine;
struct EngineState;

// Points in the frame at which subsystems run (see Engine::step).
enum class Phase {
    Input,        // 1. sample devices or injected values
    Physics,      // 2. after each fixed_update pass: physics step and contact callbacks
    AfterUpdate,  // 3. after update
    Tweens,       // 4. after timed calls and routines
    Late,         // 5. after late_update: UI layout and pointer events
    Render,       // 5. drawing (windowed or offscreen only)
    EndFrame,     // 6. after deferred destruction, before a scene switch
};

// A piece of the platform (physics, tweens, UI, ...) that the engine drives each frame. Created
// on first use through Engine::subsystem<T>(); lives as long as the engine.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void run(Phase, float /*dt*/) {}
    virtual void on_scene_unloading(Scene&) {}
    virtual void on_scene_loaded(Scene&) {}
};

struct EngineConfig {
    enum class PrefsKind { Memory, File };
    bool headless = true;
    uint64_t seed = 1;
    float fixed_frame_time = 1.0f / 60.0f;
    PrefsKind prefs = PrefsKind::Memory;
    std::string prefs_path;  // empty: the default file in the user's data directory
    // Folder of baked navigation meshes kept between runs; empty: every level start bakes.
    std::string nav_cache_folder;
    LogLevel log_level = LogLevel::Warning;
    // Named settings of the run for the game's services, filled once by the application from
    // its options ("config-url" = an address, "touch" = "1", ...).
    std::map<std::string, std::string> settings;
    // The value of a setting, or `def` when the run has none.
    std::string setting(const std::string& name, const std::string& def = {}) const {
        auto it = settings.find(name);
        return it == settings.end() ? def : it->second;
    }
    // A switch: set to anything but "" or "0".
    bool flag(const std::string& name) const {
        std::string v = setting(name);
        return !v.empty() && v != "0";
    }
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool has_current();

    const EngineConfig& config() const { return config_; }
    void step(float dt);
    void step() { step(config_.fixed_frame_time); }
    void run_for(float seconds);  // steps with the fixed frame time
    bool quit_requested() const { return quit_; }
    // True while the engine is being destroyed (its scenes are torn down first).
    bool shutting_down() const { return shutting_down_; }
    void request_quit() { quit_ = true; }

    SceneManager& scenes() { return scenes_; }
    PrefsBackend& prefs() { return *prefs_; }
    void set_prefs(std::unique_ptr<PrefsBackend> p) { prefs_ = std::move(p); }

    template <class T>
    T& subsystem() {
        auto it = subsystems_.find(std::type_index(typeid(T)));
        if (it != subsystems_.end()) return static_cast<T&>(*it->second);
        auto p = std::make_unique<T>();
        T& ref = *p;
        subsystems_.emplace(std::type_index(typeid(T)), std::move(p));
        order_.push_back(&ref);
        return ref;
    }
    template <class T>
    T* find_subsystem() {
        auto it = subsystems_.find(std::type_index(typeid(T)));
        return it == subsystems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Time state (read through eng::Time)
    struct Clock {
        float delta = 0, unscaled_delta = 0, time = 0, unscaled_time = 0;
        float time_scale = 1, fixed_delta = 0.02f, fixed_accum = 0;
        uint64_t frame = 0;
        bool in_fixed = false;
    };
    Clock& clock() { return clock_; }

    // The class-wide registrations of this engine's components (eng::Registered).
    Registry& registry() { return registry_; }
    EngineState& state() { return *state_; }

    // Internal bookkeeping used by the object model.
    struct Internals;
    Internals& internals() { return *in_; }

private:
    void run_phase(Phase p, float dt);
    void switch_scene_if_requested();
    void destroy_pending();
    static void compact(Scene& s);
    static void run_fixed_pass(std::vector<Component*>& list);
    static void run_update_pass(std::vector<Component*>& list);
    static void run_late_pass(std::vector<Component*>& list);
    static void destroy_component_now(Component& c, Internals& in);
    static void destroy_tree_hooks(GameObject& o, Internals& in);
    static void free_tree(GameObject& o);
    EngineConfig config_;
    Clock clock_;
    SceneManager scenes_;
    std::unique_ptr<PrefsBackend> prefs_;
    std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> subsystems_;
    std::vector<Subsystem*> order_;
    std::unique_ptr<Internals> in_;
    Registry registry_;
    std::unique_ptr<EngineState> state_;
    bool quit_ = false;
    bool shutting_down_ = false;
};

}  // namespace eng
