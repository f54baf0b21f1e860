#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class Camera;
}
namespace game {
class SquadHitBoxTarget;
}

namespace autoplay {

// Plays a level scene the way a person with a phone would: it pushes the movement stick, drags
// the look pad, holds the fire control and taps the HUD buttons, all through the engine's input
// injection and pointer events. It decides from what is on screen: the pages and buttons shown,
// the health label, the soldier's pose, and the soldiers that are inside the camera's view with
// nothing in between. Call tick() before every engine step.
class Bot {
public:
    struct Settings {
        float aim_gain = 0.14f;            // share of the aim error corrected per frame
        float max_look_rate = 360.0f;      // degrees per second the bot drags at most
        float engage_range = 45.0f;        // farther soldiers are walked towards, not shot at
        float approach_range = 12.0f;      // how close the bot walks to a soldier last seen
        float return_fire = 3.0f;          // seconds after a hit: any soldier seen is fought
        float advance_step = 14.0f;        // metres walked along the start heading when lost
        float walk_stick = 0.8f;           // stick push for walking (below the run threshold)
        float fire_release_delay = 0.15f;  // seconds off target before the fire control is let go
        float reaction_time = 0;           // seconds from spotting a soldier to the first shot
        float aim_wobble = 0;              // degrees the aim wanders around the target
        float move_wobble = 0;             // more wander right after walking or a fast turn...
        float settle_time = 0.3f;          // ...dying away with this time constant (seconds)
        float fire_cone = 0;     // degrees off the soldier a person already pulls the trigger (0:
                                 // only with the crosshair on it)
        bool take_cover = true;  // crouch while shooting
        bool read_damage_arrows = true;  // shot from out of sight: turn the way the arrow points
        float burst_time =
            0;  // seconds of fire before the trigger is let go to aim again (0: hold)
        float burst_pause = 0;  // seconds between bursts
        float scan_rate = 150;  // degrees per second when looking around
        float bound_time = 0;   // a careful advance: seconds of walking (0: walk on)...
        float bound_look = 0;   // ...then degrees looked about before the next bound

        // Told each change of activity, with the time, health and position (for debugging).
        std::function<void(const std::string&)> trace;
    };

    // A player of middling skill: slower to turn and to react, a less steady aim, no crouching,
    // and shot from out of sight, no turning to the damage arrow (hurt, not told from where).
    static Settings average_player();

    Bot();
    explicit Bot(Settings s);
    // Lets go of the fire control and the stick: the next level's player must find them free.
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    void tick();

    // What the bot is doing, for logs and tests ("help", "aim", "fire", "advance", ...).
    const std::string& activity() const { return activity_; }
    bool done() const { return done_; }
    int taps() const { return taps_; }

private:
    struct Sighting {
        eng::Ref<eng::GameObject> soldier;
        eng::Vec3 aim{0, 0, 0};
        eng::Vec3 at{0, 0, 0};  // the soldier's position when `aim` was taken
        float distance = 0;
        bool machine = false;  // a vehicle or aircraft, as the index knew it
    };
    // What the index knows of a soldier, vehicle or aircraft, found once when it is indexed:
    // its health holder if it has one (which of the five kinds, `holder`), and a soldier's hit
    // boxes in the order a search of its children meets them.
    struct Known {
        eng::Ref<eng::GameObject> object;
        bool machine = false;
        static constexpr uint8_t kNoHolder = 0xff;
        uint8_t holder = kNoHolder;
        eng::Ref<eng::Component> health;
        std::vector<eng::Ref<game::SquadHitBoxTarget>> boxes;
    };
    static Known know(eng::GameObject& o);
    bool known_machine(const Known& k) const;
    bool known_machine_alive(const Known& k) const;
    bool alive(const Known& k) const;
    struct Memory {
        eng::Ref<eng::GameObject> soldier;
        eng::Vec3 position{0, 0, 0};
        float seen_at = 0;
    };
    enum class Calib { Start, WaitX, WaitY, Done };
    // The scene objects the bot looks at, by the names they carry.
    enum class Part {
        Obj_LC,
        LevelComplete,
        Obj_LF,
        LevelFail,
        mg_Help,
        mg_Pause,
        mg_Revive,
        PlayArea,
        JoyStick_Movement,
        TouchPad,
        JoyStick_Fire,
        Btn_Getup,
        Btn_Reload,
        Btn_AssaultZoom,
        Text_Health,
        Btn_Sniper,
        SniperScope,
        Btn_MedKit,
        Text_MedKitCount,
        SwipeToRotateHelp,
        CrouchHelp,
        Btn_Grenade,
        Text_Grenade,
        VulcanHeat,
        Count
    };

    // Perception
    void refresh_index();
    void index_player_layers();
    eng::GameObject* shown(Part part) const;
    eng::GameObject* player_object() const;
    std::vector<Sighting> visible_soldiers() const;
    bool crosshair_on_soldier() const;
    float health() const;
    bool crouched() const;
    void trace_hurt(float amount) const;

    // Controls
    void stick(float y);
    void look(eng::Vec2 pixels);
    void fire(bool down);
    bool tap(eng::GameObject* button);
    void release_all();

    // Behaviour
    bool handle_pages();
    bool follow_tutorial();
    bool calibrate();
    void aim_at(const eng::Vec3& point, const eng::Vec3& velocity, eng::Vec2 offset = {0, 0});
    void walk_to(const eng::Vec3& goal);
    void want_crouch(bool crouch);
    void remember(const std::vector<Sighting>& seen);
    void scan(float dt);
    bool throw_grenade(const Sighting& t, const std::vector<Sighting>& seen);
    bool turn_to_aircraft();
    bool fetch_medkit();
    bool turn_to_damage();
    bool dodge_wreck();
    int stock(Part label) const;
    bool view_blocked() const;
    bool man_gun(const Sighting* t, bool under_fire);
    bool hold_gun(const Sighting* t);

    // The steps of a tick, in order; a step that returns true has taken the tick.
    bool settle_manned_gun();
    void look_for_soldiers();
    void trace_state(eng::GameObject& player, eng::Camera& cam);
    bool note_hurt();
    const Sighting* pick_target(bool under_fire) const;
    bool flank(const Sighting* t);
    void fight(const Sighting& t, eng::Camera& cam, float dt);
    bool line_up_scope(const Sighting& t, eng::Camera& cam);
    void pull_trigger(const Sighting& t, eng::Camera& cam, float dt);
    bool stand_down();
    bool approach_remembered(eng::GameObject& player, float dt);
    void advance(eng::GameObject& player);
    bool pick_advance_goal(const eng::Vec3& at);
    bool back_off();
    void start_back_off();
    void note_stuck(const eng::Vec3& at);

    float now() const;
    void note_activity(const char* what);
    eng::Vec2 view_angles() const;  // camera yaw and pitch, degrees

    Settings cfg_;
    eng::Ref<eng::GameObject> parts_[size_t(Part::Count)];
    std::vector<Known> soldiers_;
    std::unordered_map<const eng::GameObject*, size_t> index_of_;  // place in soldiers_
    eng::Ref<eng::GameObject> player_;
    eng::Ref<eng::Camera> cam_;
    uint32_t sight_mask_ = ~0u;
    float indexed_at_ = -10;
    struct IndexedAt {
        uint64_t changes = 0;
        const void* active = nullptr;
        size_t kept_objects = 0, active_objects = 0;
        bool operator==(const IndexedAt&) const = default;
    };
    IndexedAt indexed_at_state_;
    float traced_at_ = -10;

    std::string activity_ = "start";
    bool done_ = false;
    int taps_ = 0;
    float last_tap_ = -10;

    // Control state
    bool fire_down_ = false;
    float off_target_since_ = -1;
    float fire_held_ = 0;      // seconds the fire control was held since the last reload
    float burst_from_ = -10;   // when the running burst began
    float pause_until_ = -10;  // no trigger before this (between bursts)
    bool zoomed_ = false;
    float stick_y_ = 0;
    float moved_at_ = -10;    // when the soldier last walked
    float bound_from_ = -10;  // when the current bound of an advance began

    // Look calibration: degrees of turn per pixel dragged, per axis (signed). The scope and a
    // mounted gun turn the view at their own rates, so they are measured apart ([1], [2]).
    struct LookGain {
        Calib calib = Calib::Start;
        float until = 0;
        eng::Vec2 from{0, 0};
        eng::Vec2 gain{0.15f, 0.15f};
    };
    LookGain looks_[3];
    bool scoped() const;
    bool manned() const;  // on a mounted gun: its heat gauge shows
    bool near_mount() const;
    size_t view_index() const { return manned() ? 2 : scoped() ? 1 : 0; }
    LookGain& look_gain() { return looks_[view_index()]; }
    const eng::Vec2& gain() const { return looks_[view_index()].gain; }
    float scope_wait_ = -10;  // when the scope control was last tapped

    // Target tracking
    eng::Ref<eng::GameObject> target_;
    eng::Vec3 target_last_{0, 0, 0};
    eng::Vec3 target_vel_{0, 0, 0};
    float target_seen_ = -10;
    float target_since_ = -10;
    float last_health_ = -1;              // health at the last tick
    float hurt_at_ = -10;                 // when health last fell
    float grenade_at_ = -10;              // when the last grenade was thrown
    eng::Ref<eng::GameObject> stuck_on_;  // the foe fought since stuck_since_
    float stuck_since_ = 0;
    float stuck_health_ = -1;          // a vehicle's health when the bot began fighting it
    float push_until_ = -10;           // walking at it until then
    float walled_since_ = -1;          // lined up on the foe but a wall short of it in the way
    float grenade_try_ = -10;          // when the bot began to aim the next one
    eng::Ref<eng::GameObject> heard_;  // the aircraft being turned to, unseen but heard
    float heard_since_ = -10;
    float heard_gave_up_ = -10;
    std::vector<Memory> memory_;
    // Each soldier's squad hit box, looked up once a tick (the search over its children was the
    // bot's largest cost); pointers are kept for the tick only.
    mutable std::unordered_map<const eng::GameObject*, const game::SquadHitBoxTarget*>
        squad_box_memo_;
    bool alive(const eng::GameObject& o) const;
    bool alive_unindexed(const eng::GameObject& o) const;
    std::vector<Sighting> seen_;
    uint64_t frame_ = 0;

    // Exploration
    bool have_heading_ = false;
    float heading_ = 0;        // yaw walked on when nothing is known
    float level_heading_ = 0;  // yaw the level starts facing
    float scan_left_ = 0;
    eng::Vec3 goal_{0, 0, 0};
    bool have_goal_ = false;
    float goal_since_ = 0;
    std::vector<eng::Vec3> path_;
    float back_off_until_ = -10;          // stepping back from where no way on was found
    int back_offs_ = 0;                   // how often (back, then out to either side in turn)
    float back_off_yaw_ = 0;              // the view when the first step back began
    eng::Vec3 stuck_check_pos_{0, 0, 0};  // where the stick was last seen to get the bot on
    float stuck_check_at_ = 0;
    std::unordered_set<int64_t> walked_;  // squares of ground stood on (see ground_cell)
    eng::Vec3 path_goal_{0, 0, 0};
    float path_at_ = -10;

    // Mounted guns: the mount points of the level, the one walked to, and the time on it.
    std::vector<eng::Ref<eng::GameObject>> mounts_;
    eng::Ref<eng::GameObject> mount_;
    std::vector<eng::Ref<eng::GameObject>> mounts_used_;  // each is manned once
    float manned_since_ = -10;
    float gun_target_at_ = -10;  // last time a foe showed in the gun's arc
    float mount_walk_since_ = -10;
    float gun_yaw_ = 0;        // the gun's heading when manned
    float man_seen_at_ = -10;  // when the gun's gauge first showed
};

}  // namespace autoplay
