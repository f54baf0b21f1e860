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

namespace eng {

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

class InputLog {
public:
    enum class Mode { Off, Record, Replay };
    static Mode mode();

    // Starts recording from the next frame. `header` is the caller's description of the run
    // (seed, options, the store it started from); it is written with the events.
    static void start_recording(nlohmann::json header);
    // The run so far: the header, the events and each frame's time step.
    static nlohmann::json recording();
    static bool save(const std::string& path, std::string* error);
    // Called by the driver after each recorded frame (the windowed loop's steps vary).
    static void note_frame(float dt);

    // Replays `doc` (as written by save): device input is ignored from now on.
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

    // Reads a replay file with its size and every field checked.
    static bool load(const std::string& path, nlohmann::json& out, std::string* error);
};

}  // namespace eng
