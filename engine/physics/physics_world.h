#pragma once
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

class btDiscreteDynamicsWorld;

namespace eng {

// The simulation behind eng::Physics: steps the world once per fixed step (Phase::Physics),
// writes dynamic bodies back to their transforms and sends the contact callbacks. Colliders and
// bodies register themselves while enabled.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void run(Phase phase, float dt) override;
    void on_scene_unloading(Scene&) override;
    void on_scene_loaded(Scene&) override;

    // One physics step of dt seconds (what run(Phase::Physics) does).
    void step(float dt);

    bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, LayerMask mask,
                 RaycastHit* hit);
    std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction,
                                        float max_distance, LayerMask mask);
    std::vector<Collider*> overlap_sphere(const Vec3& center, float radius, LayerMask mask);
    Vec3 gravity() const;
    void set_gravity(const Vec3& g);
    // Brings every static, kinematic and trigger collider to its transform now.
    void sync_transforms();
    // Closest point of a registered collider's shape as the world has it.
    Vec3 closest_point(const Collider& c, const Vec3& p);

    // The underlying world, for measurements and tools inside the engine.
    btDiscreteDynamicsWorld* native_world();
    size_t collider_count() const;
    // Colliders whose world shape the last step (or sync_transforms) had to recompute; a
    // collider whose transform and fields did not change costs none.
    size_t shapes_synced() const;

    // Registration (called by the components).
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
