#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "support/harness.h"

using namespace eng;

namespace {

struct Recorder : Component {
    std::vector<std::string> log;
    std::vector<Collision> hits;
    void on_trigger_enter(Collider& c) override { log.push_back("enter " + c.game_object().name); }
    void on_trigger_stay(Collider&) override { ++stays; }
    void on_trigger_exit(Collider& c) override { log.push_back("exit " + c.game_object().name); }
    void on_collision_enter(const Collision& c) override { hits.push_back(c); }
    int stays = 0;
};

struct PhysicsTest : ::testing::Test {
    eng::test::Harness h;
    GameObject* box(const std::string& name, Vec3 pos, Vec3 size = Vec3(1), int layer = 0,
                    bool trigger = false) {
        GameObject* g = h.create(name);
        g->layer = layer;
        g->transform().set_position(pos);
        auto* c = g->add_component<BoxCollider>();
        c->size = size;
        c->is_trigger = trigger;
        return g;
    }
};

TEST_F(PhysicsTest, RayHitsNearestSkipsTriggersAndObeysMask) {
    int barrier = Layers::name_to_layer("Barrier");
    box("trigger", {0, 0, 2}, Vec3(1), 0, true);
    box("masked", {0, 0, 4}, Vec3(1), barrier);
    box("far", {0, 0, 8});
    box("near", {0, 0, 6});
    box("ignored", {0, 0, 3}, Vec3(1), Layers::kIgnoreRaycast);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, Layers::bit(0), &hit));
    EXPECT_EQ(hit.game_object->name, "near");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // The default mask sees every layer but "Ignore Raycast": the barrier is nearest.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.game_object->name, "masked");
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 3.0f));  // too short to reach it

    auto all = Physics::raycast_all({0, 0, 0}, {0, 0, 1}, 100, Layers::bit(0));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].game_object->name, "near");
    EXPECT_EQ(all[1].game_object->name, "far");

    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}));  // no direction
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 1, 0}));
}

TEST_F(PhysicsTest, LineOfSightBlockedOnlyByMaskedLayers) {
    LayerMask sight = Layers::mask({"Guns", "Enemy", "Barrier"});
    GameObject* player = box("player", {0, 1, 10}, {1, 2, 1}, Layers::name_to_layer("Guns"));
    player->tag = "Player";
    // The watcher stands inside its own collider on a masked layer; it must not block itself.
    box("watcher", {0, 1, 0}, {1, 2, 1}, Layers::name_to_layer("Enemy"));
    GameObject* wall = box("wall", {0, 1, 5}, {4, 4, 0.5f}, Layers::name_to_layer("Barrier"));

    RaycastHit hit;
    ASSERT_TRUE(Physics::linecast({0, 1, 0}, {0, 1, 10}, sight, &hit));
    EXPECT_EQ(hit.game_object, wall);

    wall->layer = Layers::kDefault;  // now on a layer the sight line ignores
    ASSERT_TRUE(Physics::linecast({0, 1, 0}, {0, 1, 10}, sight, &hit));
    EXPECT_EQ(hit.game_object, player);
    EXPECT_FALSE(Physics::linecast({0, 1, 0}, {0, 1, 2}, sight));
}

TEST_F(PhysicsTest, OverlapReturnsEachColliderOnceInCreationOrder) {
    box("c", {3, 0, 0});
    box("far", {20, 0, 0});
    box("t", {0, 0, 3}, Vec3(1), 0, true);  // triggers are included
    GameObject* body = box("body", {-3, 0, 0});
    GameObject* child = h.create("child", &body->transform());
    child->transform().set_local_position({0, 1, 0});
    child->add_component<SphereCollider>();
    body->add_component<Rigidbody>()->use_gravity = false;
    box("masked", {0, 3, 0}, Vec3(1), Layers::kIgnoreRaycast);
    // A rotated box whose corner region is out of range though its bounding box is not.
    GameObject* rot = box("rotated", {5, 5, 0}, Vec3(2));
    rot->transform().set_euler_angles({0, 0, 45});

    std::vector<std::string> names;
    for (Collider* c : Physics::overlap_sphere({0, 0, 0}, 6, ~Layers::bit(Layers::kIgnoreRaycast)))
        names.push_back(c->game_object().name);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "t", "body", "child"}));

    h.step(3);  // same answer once the body is simulated
    names.clear();
    for (Collider* c : Physics::overlap_sphere({0, 0, 0}, 6, ~Layers::bit(Layers::kIgnoreRaycast)))
        names.push_back(c->game_object().name);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "t", "body", "child"}));
    EXPECT_EQ(Physics::overlap_sphere({0, 0, 0}, 6).size(), 5u);  // default mask: all layers
}

TEST_F(PhysicsTest, ExplosionPushesAwayAndUp) {
    GameObject* crate = box("crate", {3, 0, 0});
    auto* rb = crate->add_component<Rigidbody>();
    rb->use_gravity = false;
    GameObject* out_of_range = box("outside", {30, 0, 0});
    auto* rb2 = out_of_range->add_component<Rigidbody>();
    rb2->use_gravity = false;

    rb->add_explosion_force(500, {0, 0, 0}, 10, 2);  // before the body's first step
    rb2->add_explosion_force(500, {0, 0, 0}, 10, 2);
    h.step(2);  // the first frame is shorter than one physics step
    EXPECT_GT(rb->velocity().x, 1.0f);
    EXPECT_GT(rb->velocity().y, 0.5f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
    EXPECT_EQ(rb2->velocity(), Vec3(0));
    Vec3 before = crate->transform().position();
    h.step(5);
    EXPECT_GT(crate->transform().position().x, before.x);
}

TEST_F(PhysicsTest, StaticPartGivenABodyFallsAndLands) {
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* wreck = box("wreck", {0, 5, 0});
    GameObject* part = h.create("part", &wreck->transform());
    part->transform().set_local_position({1, 0, 0});
    part->add_component<BoxCollider>();
    h.run_for(1);
    EXPECT_FLOAT_EQ(wreck->transform().position().y, 5.0f);  // static: stays

    auto* rb = wreck->add_component<Rigidbody>();
    rb->add_force(vec3::up * 0.1f, ForceMode::Impulse);
    rb->add_torque(vec3::right * 0.1f, ForceMode::Impulse);
    EXPECT_EQ(part->get_component<BoxCollider>()->attached_rigidbody(), rb);
    h.run_for(0.5f);
    EXPECT_LT(wreck->transform().position().y, 4.5f);
    h.run_for(4);
    // Resting on the ground, the part still attached beside it.
    EXPECT_GT(wreck->transform().position().y, 0.3f);
    EXPECT_LT(wreck->transform().position().y, 1.2f);
    EXPECT_NEAR(glm::length(part->transform().position() - wreck->transform().position()), 1.0f,
                1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::raycast(wreck->transform().position() + vec3::up * 10.0f, vec3::down, hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceForTransformMovedObject) {
    GameObject* point = box("point", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* zone = point->add_component<Recorder>();
    GameObject* walker = h.create("walker");
    walker->transform().set_position({-5, 0, 0});
    walker->add_component<CapsuleCollider>();
    auto* me = walker->add_component<Recorder>();

    for (int i = 0; i <= 100; ++i) {  // walks across at 6 m/s, moved by its transform only
        walker->transform().set_position({-5 + i * 0.1f, 0, 0});
        h.step();
    }
    EXPECT_EQ(zone->log, (std::vector<std::string>{"enter walker", "exit walker"}));
    EXPECT_EQ(me->log, (std::vector<std::string>{"enter point", "exit point"}));
    EXPECT_GT(me->stays, 5);

    // Standing inside when the trigger goes away reports an exit to the one who stays.
    walker->transform().set_position({0, 0, 0});
    h.step(2);
    me->log.clear();
    point->set_active(false);
    EXPECT_EQ(me->log, (std::vector<std::string>{"exit point"}));
    h.step(2);
    point->set_active(true);
    h.step(2);
    EXPECT_EQ(me->log, (std::vector<std::string>{"exit point", "enter point"}));
    me->log.clear();
    destroy(walker->get_component<CapsuleCollider>());
    h.step(2);
    EXPECT_EQ(zone->log.back(), "exit walker");
    EXPECT_TRUE(me->log.empty());
}

TEST_F(PhysicsTest, CollisionEnterReportsPointAndNormalOnce) {
    GameObject* ground = box("ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* floor_rec = ground->add_component<Recorder>();
    GameObject* ball = h.create("ball");
    ball->transform().set_position({1, 3, 0});
    ball->add_component<SphereCollider>()->radius = 0.5f;
    ball->add_component<Rigidbody>();
    auto* ball_rec = ball->add_component<Recorder>();
    h.run_for(2);

    ASSERT_EQ(ball_rec->hits.size(), 1u);
    const Collision& c = ball_rec->hits[0];
    EXPECT_EQ(c.game_object, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-2f);  // from the ground towards the ball
    EXPECT_NEAR(c.point.x, 1.0f, 0.05f);
    EXPECT_NEAR(c.point.y, 0.0f, 0.1f);
    EXPECT_GT(c.relative_velocity.y, 2.0f);  // the ground rises towards the falling ball
    ASSERT_EQ(floor_rec->hits.size(), 1u);
    EXPECT_EQ(floor_rec->hits[0].game_object, ball);
    EXPECT_NEAR(floor_rec->hits[0].normal.y, -1.0f, 1e-2f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    GameObject* pusher = box("pusher", {-3, 0.5f, 0});
    auto* krb = pusher->add_component<Rigidbody>();
    krb->is_kinematic = true;
    GameObject* ball = h.create("ball");
    ball->transform().set_position({0, 0.5f, 0});
    ball->add_component<SphereCollider>();
    auto* brb = ball->add_component<Rigidbody>();
    brb->use_gravity = false;
    auto* ball_rec = ball->add_component<Recorder>();
    for (int i = 0; i < 60; ++i) {
        pusher->transform().translate({0.05f, 0, 0}, Space::World);
        h.step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.0f,
                1e-4f);  // kinematic: never moved by contacts
    EXPECT_GT(ball->transform().position().x, 0.4f);
    ASSERT_FALSE(ball_rec->hits.empty());
    EXPECT_EQ(ball_rec->hits[0].game_object, pusher);
    EXPECT_EQ(ball_rec->hits[0].rigidbody, krb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, vec3::down, hit));
    EXPECT_EQ(hit.game_object, pusher);
}

TEST(PhysicsLayers, NamesAndMasks) {
    EXPECT_EQ(Layers::name_to_layer("Default"), 0);
    EXPECT_EQ(Layers::name_to_layer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::name_to_layer("Water"), 4);
    EXPECT_EQ(Layers::name_to_layer("nope"), -1);
    int l = Layers::add("Vehicles");
    EXPECT_GE(l, 8);
    EXPECT_EQ(Layers::add("Vehicles"), l);
    EXPECT_EQ(Layers::layer_to_name(l), "Vehicles");
    EXPECT_EQ(Layers::mask({"Default", "Water", "unknown"}), (1u << 0) | (1u << 4));
    EXPECT_EQ(Layers::kDefaultRaycast & (1u << 2), 0u);
}

}  // namespace

// A collider follows a moved ancestor in the very next step, and a scene where nothing moved
// costs the step no shape work at all.
TEST_F(PhysicsTest, CollidersFollowAMovedParentAndAnUnchangedTreeSyncsNothing) {
    GameObject* base = h.create("base");
    base->transform().set_position({0, 0, 10});
    GameObject* arm = h.create("arm", &base->transform());
    arm->transform().set_local_position({0, 2, 0});
    GameObject* tip = box("tip", {0, 0, 0});
    tip->transform().set_parent(&arm->transform(), false);
    tip->transform().set_local_position({0, 1, 0});
    box("wall", {20, 0, 0});
    GameObject* zone = box("zone", {0, 3, 20}, {2, 2, 2}, 0, true);
    auto* zone_log = zone->add_component<Recorder>();
    auto& world = h.engine().subsystem<PhysicsWorld>();
    h.step(2);

    h.step();
    EXPECT_EQ(world.shapes_synced(), 0u) << "nothing moved";
    arm->transform().set_local_position({0, 2, 0});  // the same value again
    h.step();
    EXPECT_EQ(world.shapes_synced(), 0u) << "a value set to itself is no move";

    // The base moves: the tip (two levels down) is hit where it is now, after one step.
    base->transform().set_position({0, 0, 20});
    h.step();
    EXPECT_EQ(world.shapes_synced(), 1u) << "only the tip's shape is recomputed";
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 3, 0}, {0, 0, 1}, 100, Layers::bit(0), &hit));
    EXPECT_EQ(hit.game_object, tip);
    EXPECT_NEAR(hit.point.z, 19.5f, 1e-3f);
    EXPECT_EQ(zone_log->log, (std::vector<std::string>{"enter tip"}));  // moved into the zone

    // A shape field changed with the transform left alone is picked up too.
    tip->get_component<BoxCollider>()->size = {1, 1, 4};
    h.step();
    ASSERT_TRUE(Physics::raycast({0, 3, 0}, {0, 0, 1}, 100, Layers::bit(0), &hit));
    EXPECT_NEAR(hit.point.z, 18.0f, 1e-3f);
}

// Two colliders that never move still meet in a trigger: a solid placed inside a zone, and two
// zones that overlap, each report their enter once.
TEST_F(PhysicsTest, TriggersSeeCollidersThatNeverMove) {
    GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto* log = zone->add_component<Recorder>();
    box("crate", {1, 0, 0});
    box("patch", {2.5f, 0, 0}, {2, 2, 2}, 0, true);
    box("far", {10, 0, 0});
    h.step(3);
    EXPECT_EQ(log->log, (std::vector<std::string>{"enter crate", "enter patch"}));
    const int stays = log->stays;
    h.step(2);
    EXPECT_GE(log->stays, stays + 4);  // both stay, every step
    EXPECT_EQ(log->log.size(), 2u);
}

// Crates fall asleep on two ledges; one ledge is moved by game code from under its crates. Those
// crates wake and fall, the crates on the other ledge sleep on. Run with few crates and with more
// than the world tests one by one.
TEST_F(PhysicsTest, MovingAStaticPartWakesOnlyTheBodiesItTouched) {
    for (int count : {2, 48}) {
        SCOPED_TRACE(count);
        GameObject* moved = box("moved", {0, -0.5f, 0}, {200, 1, 4});
        GameObject* kept = box("kept", {0, -0.5f, 20}, {200, 1, 4});
        std::vector<Rigidbody*> on_moved, on_kept;
        for (int i = 0; i < count; ++i) {
            const float x = -90.0f + 180.0f * float(i) / float(count);
            GameObject* a = box("a", {x, 0.5f, 0});
            GameObject* b = box("b", {x, 0.5f, 20});
            on_moved.push_back(a->add_component<Rigidbody>());
            on_kept.push_back(b->add_component<Rigidbody>());
        }
        h.run_for(4);
        for (Rigidbody* rb : on_moved) ASSERT_TRUE(rb->is_sleeping());

        moved->transform().set_position({0, -0.5f, -10});
        h.run_for(0.5f);
        for (Rigidbody* rb : on_moved) EXPECT_LT(rb->transform().position().y, -0.5f);
        for (Rigidbody* rb : on_kept) {
            EXPECT_TRUE(rb->is_sleeping());
            EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
        }
        for (Rigidbody* rb : on_moved) destroy(&rb->game_object());
        for (Rigidbody* rb : on_kept) destroy(&rb->game_object());
        destroy(moved);
        destroy(kept);
        h.step();
    }
}

// Moving boxes sit in the broadphase with room to spare; only the shapes decide. A box sliding
// past a trigger and a ray close beside it, at gaps smaller than that room, never touch.
TEST_F(PhysicsTest, NearMissesStayMissesWhileBoxesMove) {
    for (float gap : {0.3f, 0.04f, 0.005f}) {
        SCOPED_TRACE(gap);
        GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        auto* seen = zone->add_component<Recorder>();
        GameObject* slider = box("slider", {-6, 0, 1.5f + gap}, Vec3(1));
        for (int i = 0; i <= 120; ++i) {
            slider->transform().set_position({-6 + i * 0.1f, 0, 1.5f + gap});
            h.step();
            // A ray along the slider's side, just clear of it.
            EXPECT_FALSE(Physics::raycast({-8, 0.4f, 2.0f + gap + 0.05f}, {1, 0, 0}, 20));
        }
        EXPECT_TRUE(seen->log.empty());
        EXPECT_EQ(seen->stays, 0);
        destroy(zone);
        destroy(slider);
        h.step();
    }
}

// Removing colliders from the middle and the end of the world's list (many at once, as when a
// crowd is torn down) leaves the others in creation order, and new ones join after them.
TEST_F(PhysicsTest, RemovedCollidersLeaveTheOthersInCreationOrder) {
    auto& world = h.engine().subsystem<PhysicsWorld>();
    std::vector<GameObject*> row;
    for (int i = 0; i < 60; ++i)
        row.push_back(box("b" + std::to_string(i), {0, 0, float(i) * 0.1f}));
    const size_t before = world.collider_count();
    for (int i = 0; i < 60; ++i)
        if (i % 3 != 1) destroy(row[size_t(i)]);
    h.step();
    EXPECT_EQ(world.collider_count(), before - 40);
    box("late", {10, 0, 0});
    h.step();
    std::vector<std::string> want;
    for (int i = 1; i < 59; i += 3) want.push_back("b" + std::to_string(i));
    want.push_back("late");
    for (int pass = 0; pass < 2; ++pass) {  // before and after the list is compacted by a step
        std::vector<std::string> names;
        for (Collider* c : Physics::overlap_sphere({0, 0, 3}, 12))
            names.push_back(c->game_object().name);
        EXPECT_EQ(names, want);
        auto hits = Physics::raycast_all({10, 5, 0}, {0, -1, 0}, 10, ~0u);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].game_object->name, "late");
        h.step();
    }
}
