/*
 * Holds the current engine's screen size and list of enabled cameras, and converts between screen
 * pixels and world space. Enabling a camera appends it to the list and disabling it removes it,
 * and main() picks from that list. Both conversions read the screen size at the time of the call.
 */
#include "engine/core/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/scene.h"

namespace eng {

int Screen::width() {
    const EngineState* s = current_engine_state();
    return s ? s->screen_w : 1920;
}
int Screen::height() {
    const EngineState* s = current_engine_state();
    return s ? s->screen_h : 1080;
}
float Screen::dpi() {
    return 160.0f;
}
void Screen::set_size(int w, int h) {
    EngineState* s = current_engine_state();
    if (!s) return;
    // At least one pixel each way, because the conversions below divide by both sizes.
    s->screen_w = w > 0 ? w : 1;
    s->screen_h = h > 0 ? h : 1;
}

namespace {
std::vector<Ref<Camera>>& enabled_cameras() {
    if (EngineState* s = current_engine_state()) return s->cameras;
    static thread_local std::vector<Ref<Camera>> outside;
    return outside;
}
}  // namespace

void Camera::on_enable() {
    enabled_cameras().emplace_back(this);
}
void Camera::on_disable() {
    auto& l = enabled_cameras();
    l.erase(std::remove_if(l.begin(), l.end(),
                           [this](const Ref<Camera>& r) { return !r || r.get() == this; }),
            l.end());
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (const Ref<Camera>& r : enabled_cameras()) {
        Camera* c = r.get();
        if (!c || !c->is_active_and_enabled()) continue;
        if (c->compare_tag("MainCamera")) return c;
        // Strictly greater, so of two cameras with equal depth the one enabled first wins.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

Vec3 Camera::screen_point_to_direction(const Vec2& px) const {
    float aspect = float(Screen::width()) / float(Screen::height());
    // At 60 degrees t is about 0.577, so the top middle pixel gives local (0, 0.577, 1), 30
    // degrees above forward.
    float t = std::tan(field_of_view * 0.5f * kDeg2Rad);
    float nx = (px.x / float(Screen::width())) * 2.0f - 1.0f;
    float ny = (px.y / float(Screen::height())) * 2.0f - 1.0f;
    Vec3 local{nx * t * aspect, ny * t, 1.0f};
    return glm::normalize(transform().rotation() * local);
}

Vec2 Camera::world_to_screen_point(const Vec3& p, bool* in_front) const {
    Vec3 local = glm::inverse(transform().rotation()) * (p - transform().position());
    if (in_front) *in_front = local.z > 0;
    // Keeps the division finite for a point level with or behind the camera; its pixel only means
    // something when in_front is true.
    float z = std::max(local.z, 1e-4f);
    float aspect = float(Screen::width()) / float(Screen::height());
    float t = std::tan(field_of_view * 0.5f * kDeg2Rad);
    float nx = local.x / (z * t * aspect), ny = local.y / (z * t);
    return {(nx + 1) * 0.5f * float(Screen::width()), (ny + 1) * 0.5f * float(Screen::height())};
}

}  // namespace eng
