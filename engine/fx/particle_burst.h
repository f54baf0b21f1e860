#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace eng {

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

// A burst of small camera-facing particles (muzzle flash, impact, blood, smoke, explosion). It
// simulates on scene time whether or not anything draws it, so headless runs see the same state.
class ParticleBurst : public Component {
public:
    int count = 16;                      // particles emitted at once when played
    Color color{1, 0.85f, 0.4f, 1};      // at birth
    Color end_color{1, 0.85f, 0.4f, 0};  // at the end of a particle's life
    float speed = 3.0f;                  // metres per second at birth
    float speed_jitter = 0.5f;           // fraction of speed varied at random
    float lifetime = 0.5f;               // seconds
    float size = 0.15f;                  // metres across at birth
    float end_size = 0.15f;              // metres across at the end of life
    float gravity = 0.0f;                // multiples of 9.81 m/s² pulling down (negative rises)
    float drag = 0.0f;                   // fraction of velocity lost per second
    float spread = 180.0f;               // half-angle of the cone around forward, degrees
    float rate = 0.0f;                   // particles per second emitted after the burst
    float duration = 0.0f;               // seconds of continuous emission; 0 with rate: forever
    bool additive = false;               // adds light (flashes, fire) instead of covering
    bool play_on_enable = true;          // plays at the first update after being enabled
    bool destroy_when_done = false;      // destroys the object once nothing is left to show

    void play();  // emits a burst now and (re)starts continuous emission
    void stop();  // stops emitting; live particles finish their lives
    void clear();
    bool is_emitting() const { return emitting_; }
    bool is_alive() const { return play_pending_ || emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle at its age.
    Color color_of(const Particle& p) const;
    float size_of(const Particle& p) const;

    void on_enable() override;
    void update() override;

private:
    void emit(int n);
    float random01();
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool play_pending_ = false;
    float emit_time_ = 0;
    float emit_accum_ = 0;
    uint32_t rng_ = 0;
};

// Adds a burst to `o` with its count, colours from start to end, speed, lifetime and sizes.
inline ParticleBurst* add_particle_burst(GameObject* o, int count, Color from, Color to,
                                         float speed, float life, float size, float end_size) {
    auto* b = o->add_component<ParticleBurst>();
    b->count = count;
    b->color = from;
    b->end_color = to;
    b->speed = speed;
    b->lifetime = life;
    b->size = size;
    b->end_size = end_size;
    return b;
}

}  // namespace eng
