#include "engine/fx/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_state.h"
#include "engine/core/time.h"

namespace eng {

// Effects draw from their own generator so that showing them never shifts the game's random
// sequence.
float ParticleBurst::random01() {
    if (rng_ == 0) {
        // Each engine counts its own effects, so a run's pictures repeat whatever ran before.
        static thread_local uint32_t outside = 0x9e3779b9u;
        EngineState* s = current_engine_state();
        uint32_t& counter = s ? s->effect_seed : outside;
        counter = counter * 1664525u + 1013904223u;
        rng_ = counter | 1u;
    }
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1u << 24);
}

// The burst waits for the next update, so fields set right after the component is added (and the
// object's final position) apply to it.
void ParticleBurst::on_enable() {
    if (play_on_enable) play_pending_ = true;
}

void ParticleBurst::play() {
    play_pending_ = false;
    emit(count);
    emitting_ = rate > 0;
    emit_time_ = 0;
    emit_accum_ = 0;
}

void ParticleBurst::stop() {
    emitting_ = false;
}

void ParticleBurst::clear() {
    particles_.clear();
}

void ParticleBurst::emit(int n) {
    if (n <= 0) return;
    const Transform& t = transform();
    Vec3 origin = t.position();
    Quat rot = t.rotation();
    // At 180 degrees this is -1 and z spans the whole sphere; at 0 it is 1 and every particle goes
    // straight forward.
    float cos_max = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad);
    for (int i = 0; i < n && particles_.size() < 4096; ++i) {
        // A uniform direction within the cone around local forward.
        float z = 1.0f - random01() * (1.0f - cos_max);
        float phi = random01() * 2.0f * kPi;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vec3 dir = rot * Vec3{r * std::cos(phi), r * std::sin(phi), z};
        float s = speed * (1.0f + speed_jitter * (random01() * 2.0f - 1.0f));
        Particle p;
        p.position = origin;
        p.velocity = dir * s;
        // A lifetime of 0.5 varies from 0.375 to 0.625 s. The floor keeps the division by lifetime
        // in color_of() and size_of() valid.
        p.lifetime = std::max(0.01f, lifetime * (0.75f + 0.5f * random01()));
        p.size = size;
        particles_.push_back(p);
    }
}

Color ParticleBurst::color_of(const Particle& p) const {
    float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return color + (end_color - color) * k;
}

float ParticleBurst::size_of(const Particle& p) const {
    float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return size + (end_size - size) * k;
}

void ParticleBurst::update() {
    float dt = Time::delta();
    if (dt <= 0) return;
    if (play_pending_) {
        play();
        // New particles stay at age zero and at the origin until the next update.
        return;
    }
    Vec3 g{0, -9.81f * gravity, 0};
    // Stops at zero so strong drag or a long step cannot reverse the velocity.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        emit_time_ += dt;
        emit_accum_ += rate * dt;
        // Carries the fraction over: at rate 20 and 0.02 s steps, 0.4 builds up per update, so the
        // third reaches 1.2, emits one and keeps 0.2.
        int n = int(emit_accum_);
        emit_accum_ -= float(n);
        emit(n);
        if (duration > 0 && emit_time_ >= duration) emitting_ = false;
    }
    if (destroy_when_done && !is_alive() && !play_pending_) destroy(&game_object());
}

}  // namespace eng
