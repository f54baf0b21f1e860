#include "game/vehicles/ShellFlight.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"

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
    t.set_local_position(eng::move_towards(t.local_position(), end, BulletSpeed * dt));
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
