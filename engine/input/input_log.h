#pragma once
// Recording and replay of everything that drives a run from outside the frame: keys, pointers,
// injected axes and the on-screen sticks and pads, each with the frame it arrives at. A run is
// deterministic given its seed, its options and these events, so a replay of a recording gives
// the same run.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/net/http.h"

namespace eng {

class Engine;

struct InputEvent {
    enum class Kind {
        Key,
        PointerDown,
        PointerMove,
        PointerUp,
        Axis,
        AxisRelease,
        Reset,
        Stick,       // Joystick::inject on the object named `name`
        StickClear,  // Joystick::clear_injection
        Pad,         // TouchPad::inject_delta
    };
    uint64_t frame = 0;  // the engine frame it is applied before
    Kind kind = Kind::Key;
    Key key = Key::None;
    bool down = false;
    int id = 0;
    Vec2 value{0, 0};  // a position, a stick value, a pad movement; x holds an axis value
    std::string name;  // axis or object name
};

// A replay file as read: the recorded run's header, each frame's time step, the events, and
// the documents the run received.
struct ReplayFile {
    nlohmann::json run = nlohmann::json::object();
    std::vector<float> steps;
    std::vector<InputEvent> events;
    std::vector<HttpRecord> documents;
    std::vector<bool> online;  // each answer the run was given to whether it was online
};

class InputLog {
public:
    enum class Mode { Off, Record, Replay };
    static Mode mode();

    // Starts recording from the next frame. `header` is the caller's description of the run
    // (seed, options, the store it started from); it is written with the events.
    static void start_recording(nlohmann::json header);
    // The engine's preference store as a header's "store": rows of [key, type, value].
    static nlohmann::json store_rows(Engine& engine);
    // The run so far: the header, the events and each frame's time step.
    static nlohmann::json recording();
    static bool save(const std::string& path, std::string* error);
    // Called by the driver after each recorded frame (the windowed loop's steps vary).
    static void note_frame(float dt);

    // Replays a recording: device input is ignored from now on, and every document the run
    // asks for comes from the recording (an older one without them plays offline).
    static bool start_replay(ReplayFile file, std::string* error);
    // The same for a recording held in memory (as recording() gives it).
    static bool start_replay(const nlohmann::json& doc, std::string* error);
    static const nlohmann::json& replay_header();
    // Applies the events of the frame about to be stepped and gives its time step.
    static float feed_next_frame(float fixed_dt);
    static uint64_t replay_frames();  // frames the recording holds
    static void stop();

    // For the injection points: records a call made from outside the frame, and tells whether
    // to carry it out (device input is dropped during a replay).
    static bool pass(const InputEvent& e);

    // The front-end that can keep a replay (the window) sets how; the game's pause page asks
    // for one and shows the answer (where it was saved, or why not).
    static void set_saver(std::function<std::string()> saver);
    static bool can_save();
    static std::string save_now();

    // Reads a replay file with its size, nesting, counts and every field checked. The steps and
    // events are taken as they are parsed, so a file past the bounds is refused part-way.
    static bool load(const std::string& path, ReplayFile& out, std::string* error);
};

}  // namespace eng
