#pragma once
// Value tweening. Every tween belongs to a game object and dies with it (no callback runs
// then). Tweens advance after timed calls and routines each frame, on scaled time unless
// ignore_time_scale, and keep running while their object is inactive. A tween made during a
// frame first advances in the next frame.
//
// UI elements: on an object with a RectTransform, move tweens act on its anchored position, in
// canvas units (reference pixels), whatever `local` says; z is left alone. Scale and rotation
// tweens act on the element's local scale and rotation.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect.h"

namespace eng::tween {

enum class Loop {
    None,      // runs once and completes
    Loop,      // restarts from the start value after each pass, forever
    PingPong,  // runs forwards, then backwards, forever
};

// Axis masks: only the chosen coordinates of a move, scale or rotation change.
inline constexpr unsigned X = 1, Y = 2, Z = 4, XY = X | Y, XYZ = X | Y | Z;

struct Options {
    float time = 1.0f;  // seconds of one pass
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    Loop loop = Loop::None;
    bool local = false;  // move and rotate in the parent's space instead of the world's
    bool ignore_time_scale = false;
    unsigned axes = XYZ;
    std::string name{};                      // for stop(object, name)
    std::function<void()> on_start{};        // once, when the delay is over
    std::function<void(float)> on_update{};  // each step, with the eased progress
    std::function<void()> on_complete{};     // at the end (looping tweens: at the end of each pass)
};

using Id = uint64_t;  // 0 is never a tween

// Position (world, local, or a UI element's anchored position). move_from puts the object at
// `from` at once and moves it back to where it was.
Id move_to(GameObject& obj, const Vec3& target, Options opt = {});
Id move_from(GameObject& obj, const Vec3& from, Options opt = {});
Id move_by(GameObject& obj, const Vec3& delta, Options opt = {});
// Local scale. scale_from sets `from` at once and grows back to the current scale.
Id scale_to(GameObject& obj, const Vec3& target, Options opt = {});
Id scale_from(GameObject& obj, const Vec3& from, Options opt = {});
Id scale_by(GameObject& obj, const Vec3& factor, Options opt = {});
// Euler angles in degrees. rotate_to turns each angle the short way round and ends on the
// target angles; rotate_by turns by the given amounts (may exceed a full turn).
Id rotate_to(GameObject& obj, const Vec3& euler_degrees, Options opt = {});
Id rotate_by(GameObject& obj, const Vec3& euler_degrees, Options opt = {});
// A decaying shake about the current scale / position that ends where it started. The ease is
// not used.
Id punch_scale(GameObject& obj, const Vec3& amount, Options opt = {});
Id punch_position(GameObject& obj, const Vec3& amount, Options opt = {});

// Values: `on_value` gets each step's value; the last step gives exactly `to` (for loops: each
// pass's end value).
Id value_to(GameObject& owner, float from, float to, std::function<void(float)> on_value,
            Options opt = {});
Id value_to(GameObject& owner, Vec2 from, Vec2 to, std::function<void(Vec2)> on_value,
            Options opt = {});
Id value_to(GameObject& owner, Vec3 from, Vec3 to, std::function<void(Vec3)> on_value,
            Options opt = {});
Id value_to(GameObject& owner, Color from, Color to, std::function<void(Color)> on_value,
            Options opt = {});
Id value_to(GameObject& owner, Rect from, Rect to, std::function<void(Rect)> on_value,
            Options opt = {});

// Stopping never runs on_complete.
void stop(GameObject& obj);                         // every tween of the object
void stop(GameObject& obj, std::string_view name);  // its tweens with that name
void stop_tree(GameObject& obj);                    // the object's and its descendants'
void stop(Id id);
void stop_all();
int count(GameObject& obj);  // tweens of the object not yet finished (delayed ones included)
int count_all();
bool is_running(Id id);

}  // namespace eng::tween
