/*
 * Supplies the rotation, easing and saturation helpers, each a pure function except smooth_damp(),
 * which carries its velocity between calls. Degenerate input such as a zero-length vector mostly
 * gets a fixed answer instead of a division by zero.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng {

Quat euler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * kDeg2Rad, vec3::right);
    Quat qy = glm::angleAxis(d.y * kDeg2Rad, vec3::up);
    Quat qz = glm::angleAxis(d.z * kDeg2Rad, vec3::forward);
    // The rightmost factor acts first. to_euler() relies on this same order.
    return glm::normalize(qy * qx * qz);
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself; this brings it back to 0 and keeps
    // the range half open.
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

Vec3 to_euler(const Quat& qin) {
    Mat4 m = glm::mat4_cast(glm::normalize(qin));
    // m = Ry * Rx * Rz; column-major: m[col][row]
    float sx = -m[2][1];
    sx = clampf(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With the pitch near 90 degrees either way, yaw and roll turn about the same axis and
        // cannot be told apart, so the whole turn goes to yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat look_rotation(const Vec3& dir, const Vec3& up) {
    float len = glm::length(dir);
    if (len < 1e-6f) return kIdentity;
    Vec3 f = dir / len;
    Vec3 u = up;
    // If up is almost parallel to the direction, the cross product below shrinks to nothing, so
    // another axis stands in: looking straight up uses forward.
    if (std::fabs(glm::dot(f, glm::normalize(u))) > 0.9999f)
        u = std::fabs(f.y) < 0.9f ? vec3::up : vec3::forward;
    Vec3 r = glm::normalize(glm::cross(u, f));
    Vec3 uu = glm::cross(f, r);
    glm::mat3 m(r, uu, f);
    return glm::normalize(glm::quat_cast(m));
}

float clampf(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
float lerpf(float a, float b, float t) {
    return a + (b - a) * clampf(t, 0, 1);
}
float inverse_lerp(float a, float b, float v) {
    return a == b ? 0.0f : clampf((v - a) / (b - a), 0, 1);
}
float move_towards(float c, float t, float d) {
    if (std::fabs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}
float repeat(float t, float length) {
    // floor() also handles negatives: -30 with length 360 gives 330. The clamp catches rounding
    // errors.
    return clampf(t - std::floor(t / length) * length, 0.0f, length);
}
float ping_pong(float t, float length) {
    t = repeat(t, length * 2);
    // For length 3, t = 4 has passed the top by 1 and gives 2.
    return length - std::fabs(t - length);
}
float delta_angle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // From 10 to 350 the raw difference 340 becomes -20; exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed) {
    // Critically damped spring (closed-form approximation).
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original_to = target;
    float max_change = max_speed * smooth_time;
    // Limits speed by pulling the target closer, to at most max_speed * smooth_time away.
    change = clampf(change, -max_change, max_change);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // The step has passed the real target, so it lands there and the velocity becomes 0.
    if ((original_to - current > 0.0f) == (output > original_to)) {
        output = original_to;
        velocity = dt > 0 ? (output - original_to) / dt : 0;
    }
    return output;
}
Vec3 move_towards(const Vec3& c, const Vec3& t, float d) {
    Vec3 diff = t - c;
    float len = glm::length(diff);
    if (len <= d || len < 1e-9f) return t;
    return c + diff / len * d;
}
float angle_between(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(clampf(glm::dot(a, b) / (la * lb), -1, 1)) * kRad2Deg;
}
float distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}
Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
    float d = glm::dot(from, to);
    // q and -q are the same rotation, hence the absolute value; the dot product gives half the
    // angle, hence the doubling. For 90 degrees apart and a limit of 30, slerp gets 1/3.
    float angle = std::acos(std::min(std::fabs(d), 1.0f)) * 2.0f * kRad2Deg;
    if (angle < 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.0f, max_degrees / angle));
}
Color rgba(int r, int g, int b, int a) {
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

int saturating_add(int a, long long b) {
    // Narrowing b first keeps the sum within long long.
    long long r = (long long)a + std::clamp(b, (long long)INT_MIN * 2, (long long)INT_MAX * 2);
    return int(std::clamp(r, (long long)INT_MIN, (long long)INT_MAX));
}

int saturating_int(double v) {
    // Only NaN differs from itself. The range tests come before the cast, which is undefined for
    // values int cannot hold.
    if (!(v == v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}

}  // namespace eng
