#pragma once
// Math aliases shared by the engine and the game. Coordinates: x right, y up, z forward.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline const Quat kIdentity{1, 0, 0, 0};

// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) {
    return euler(Vec3{x, y, z});
}
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of euler().
Vec3 to_euler(const Quat& q);
// Rotation whose forward (+z) points along dir, with up as close to `up` as possible.
Quat look_rotation(const Vec3& dir, const Vec3& up = vec3::up);

float clampf(float v, float lo, float hi);
float lerpf(float a, float b, float t);
float inverse_lerp(float a, float b, float v);
float move_towards(float current, float target, float max_delta);
float delta_angle(float current, float target);  // shortest signed difference in degrees
float repeat(float t, float length);
float ping_pong(float t, float length);
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = 1e30f);
Vec3 move_towards(const Vec3& current, const Vec3& target, float max_delta);
float angle_between(const Vec3& a, const Vec3& b);  // degrees
float distance(const Vec3& a, const Vec3& b);
Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees);
Color rgba(int r, int g, int b, int a = 255);
// Counters stop at the ends of int instead of wrapping.
int saturating_add(int a, long long b);
// A float as an int, clamped to int's range (NaN reads 0).
int saturating_int(double v);

}  // namespace eng
