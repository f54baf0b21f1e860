#include "game/vehicles/ShellFlight.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace game {

eng::Vec3 ShellFlight::EndPoint() const {
    return {0, 0, FlightAxis() * BulletRange};
}

void ShellFlight::update() {
    if (spent_) return;
    const float dt = eng::Time::delta();
    age_ += dt;
    eng::Transform& t = transform();
    const eng::Vec3 end = EndPoint();
    const eng::Vec3 next = eng::move_towards(t.local_position(), end, BulletSpeed * dt);
    // The path of this frame is tested as a line, so a fast shell on a slow frame cannot pass
    // through a thin body between two physics steps.
    const eng::Vec3 from = t.position();
    const eng::Vec3 to = t.parent() ? t.parent()->transform_point(next) : next;
    eng::RaycastHit hit;
    if (from != to && eng::Physics::linecast(from, to, hit) && hit.collider) {
        t.set_position(hit.point);
        Strike(*hit.collider);
        if (spent_) return;
    }
    t.set_local_position(next);
    // Arrived without touching anything (or flying too long): nothing is left to strike.
    if (t.local_position() == end || age_ >= MaxFlightTime) Disable_Bullet();
}

void ShellFlight::on_trigger_enter(eng::Collider& other) {
    // Contacts reported in the frame of the removal are still handled (the removal is deferred).
    if (other.is_trigger) return;
    Strike(other);
}

void ShellFlight::Disable_Bullet() {
    spent_ = true;
    eng::destroy(&game_object());
}

}  // namespace game
