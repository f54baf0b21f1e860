/*
 * Pins down the frame rules of game objects: when component hooks run, when destruction takes
 * effect, how activity passes down the hierarchy, and how world poses follow their ancestors. Most
 * lifecycle tests attach probes that append to one shared event list, step the harness, then
 * compare the list with the expected order. The transform tests instead compare cached results
 * with worked values or with a plain recomputation. Event order matters throughout, so a change to
 * the engine's pass order shows up here first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/object.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Shared by all probes, so entries from different objects fall into one order. The fixture empties
// it before each test.
std::vector<std::string> g_events;

// Logs each hook as its id, a dot and the hook name, such as "a.awake". Give probes in one test
// different ids, or their events cannot be told apart.
struct Probe : Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void awake() override { g_events.push_back(id + ".awake"); }
    void on_enable() override { g_events.push_back(id + ".enable"); }
    void start() override { g_events.push_back(id + ".start"); }
    void update() override { g_events.push_back(id + ".update"); }
    void on_disable() override { g_events.push_back(id + ".disable"); }
    void on_destroy() override { g_events.push_back(id + ".destroy"); }
};

struct LifecycleTest : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override { g_events.clear(); }
};

// A transform made its own ancestor is an invariant broken: it stops checked builds and is
// refused (nothing changes) in release builds.
TEST(TransformInvariants, AParentingCycleIsRefused) {
    eng::test::Harness h;
    GameObject* a = h.create("a");
    GameObject* b = h.create("b", &a->transform());
#if SP_ASSERTS_ON
    // This style runs the test binary afresh for the child process instead of relying on a bare
    // fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death happens in a child process, so the objects here stay as they were and the parent
    // checks at the end hold in both kinds of build.
    EXPECT_DEATH(a->transform().set_parent(&b->transform()), "own ancestor");
    EXPECT_DEATH(a->transform().set_parent(&a->transform()), "own ancestor");
#else
    a->transform().set_parent(&b->transform());
    a->transform().set_parent(&a->transform());
#endif
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderAndStartOnceBeforeFirstUpdate) {
    GameObject* o = h.create("o");
    o->add_component<Probe>("a");
    // Awake and enable run inside the add itself, before any frame; start waits for the first
    // step.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.awake", "a.enable"}));
    h.step(2);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.update"}));
}

TEST_F(LifecycleTest, InactiveParentHoldsBackAwakeAndUpdate) {
    GameObject* parent = h.create("parent");
    // Switched off before the child exists, so the probe is attached to an object that is already
    // inactive through its parent.
    parent->set_active(false);
    GameObject* child = h.create("child", &parent->transform());
    auto* p = child->add_component<Probe>("c");
    EXPECT_FALSE(child->active_in_hierarchy());
    h.step();
    EXPECT_TRUE(g_events.empty());
    parent->set_active(true);
    // Activation delivers the held-back hooks at once, with no step in between.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.awake", "c.enable"}));
    h.step();
    parent->set_active(false);
    EXPECT_EQ(g_events.back(), "c.disable");
    EXPECT_FALSE(p->is_active_and_enabled());
    // Disabling the component alone is also reported once.
    parent->set_active(true);
    p->set_enabled(false);
    p->set_enabled(false);
    // One disable came from switching the parent off and one from disabling the component; the
    // repeated call adds none.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "c.disable"), 2);
}

TEST_F(LifecycleTest, BatchDefersAwakeUntilFieldsAreSet) {
    int seen = -1;
    struct Reader : Component {
        int value = 0;
        int* out = nullptr;
        void awake() override { *out = value; }
    };
    {
        // Holds back awake until this scope closes. Without it awake would run inside the add,
        // while the output pointer is still null, and write through it.
        ConstructionBatch batch;
        auto* r = h.create("r")->add_component<Reader>();
        r->out = &seen;
        r->value = 7;
        EXPECT_EQ(seen, -1);
    }
    EXPECT_EQ(seen, 7);
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndEmptiesRefs) {
    GameObject* o = h.create("o");
    GameObject* child = h.create("child", &o->transform());
    child->add_component<Probe>("c");
    // References to the child and its component are held too, to show that destroying the parent
    // empties them all.
    Ref<GameObject> ro(o), rc(child);
    Ref<Probe> rp(child->get_component<Probe>());
    h.step();
    destroy(o);
    EXPECT_TRUE(ro);  // still there until the frame ends
    EXPECT_TRUE(o->is_destroying());
    h.step();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    EXPECT_EQ(g_events.back(), "c.destroy");
    // A live component is disabled before it is destroyed, so the last two events come in that
    // order.
    EXPECT_EQ(*(g_events.end() - 2), "c.disable");
}

// What one component changes during the update pass: a later component it disables is skipped
// at once, one it adds waits for the next frame (start first), and a component moved to the kept
// scene goes on updating there once a frame. A component without its own update leaves the pass.
TEST_F(LifecycleTest, ChangesDuringTheUpdatePassFollowTheFrameRules) {
    struct LateOnly : Component {
        int lates = 0;
        void late_update() override { ++lates; }
    };
    struct Driver : Component {
        std::function<void()> once;
        void update() override {
            g_events.push_back("a.update");
            // The callback is taken out of its slot before it runs, so it fires in one frame only.
            if (auto f = std::exchange(once, nullptr)) f();
        }
    };
    auto* a = h.create("a")->add_component<Driver>();
    auto* late = h.create("late")->add_component<LateOnly>();
    h.create("b")->add_component<Probe>("b");
    auto* c = h.create("c")->add_component<Probe>("c");
    GameObject* d = h.create("d");
    d->add_component<Probe>("d");
    // Lets every component start and update once, so the events recorded after the clear belong to
    // the frame with the changes.
    h.step();
    g_events.clear();
    // Runs from the first object's update, ahead of the other probes in the pass. That is why
    // disabling the later probe can still stop its update in this same frame.
    a->once = [&] {
        c->set_enabled(false);
        h.create("n")->add_component<Probe>("n");
        Scenes::keep_across_loads(d);
    };
    h.step();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "b.update"), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "c.update"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "n.start"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "n.update"), 0);
    g_events.clear();
    h.step(2);
    // The new probe starts before any update of its first frame. The object in the kept scene then
    // updates ahead of the main scene's, which keep creation order with the new one last. The
    // disabled probe no longer appears.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"n.start", "d.update", "a.update", "b.update", "n.update",
                                        "d.update", "a.update", "b.update", "n.update"}));
    // Four frames have run in all: one to settle, one with the changes and two after, each with
    // one late update.
    EXPECT_EQ(late->lates, 4);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForSceneTime) {
    Ref<GameObject> r(h.create("o"));
    destroy(r.get(), 0.5f);
    // The checks sit on both sides of the 0.5 second delay: 0.45 is too early, and 0.55 in total
    // is past it.
    h.run_for(0.45f);
    EXPECT_TRUE(r);
    h.run_for(0.1f);
    EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, ComponentLookups) {
    struct A : Component {};
    struct B : Component {};
    GameObject* root = h.create("root");
    root->add_component<A>();
    GameObject* mid = h.create("mid", &root->transform());
    GameObject* leaf = h.create("leaf", &mid->transform());
    auto* b = leaf->add_component<B>();
    // The search climbs past the middle object, which has no such component, up to the root.
    EXPECT_EQ(leaf->get_component_in_parent<A>(), root->get_component<A>());
    EXPECT_EQ(root->get_component_in_children<B>(), b);
    mid->set_active(false);
    // The leaf is still switched on itself; its inactive parent is what hides it from the search.
    EXPECT_EQ(root->get_component_in_children<B>(), nullptr);
    EXPECT_EQ(root->get_component_in_children<B>(true), b);
    // A path look-up goes by names and still finds the leaf under an inactive parent.
    EXPECT_EQ(root->find_child("mid/leaf"), leaf);
    leaf->tag = "Enemy";
    EXPECT_EQ(find_with_tag("Enemy"), nullptr);  // inactive objects are not found
    mid->set_active(true);
    EXPECT_EQ(find_with_tag("Enemy"), leaf);
}

TEST_F(LifecycleTest, TransformHierarchyAndDirections) {
    GameObject* p = h.create("p");
    GameObject* c = h.create("c", &p->transform());
    p->transform().set_position({10, 0, 0});
    p->transform().set_euler_angles({0, 90, 0});
    c->transform().set_local_position({0, 0, 2});
    Vec3 w = c->transform().position();
    // The parent's quarter turn carries the child's local z of 2 onto world x, so 10 + 2 gives 12
    // and z becomes 0.
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    Vec3 f = p->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5);           // yaw +90 turns forward to the right
    c->transform().set_parent(nullptr);  // world position stays
    EXPECT_NEAR(c->transform().position().x, 12, 1e-4);
    // The target differs from the child's position in z alone, so forward must become +z.
    c->transform().look_at(Vec3{12, 0, 5});
    EXPECT_NEAR(c->transform().forward().z, 1, 1e-5);
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 90.5f, 0}, Vec3{45, 200, 10}}) {
        Vec3 back = to_euler(euler(e));
        Quat a = euler(e), b = euler(back);
        // Rotations are compared instead of angles, because one rotation has several angle
        // triples. A quaternion and its negative are also the same rotation, hence the absolute
        // value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
    }
}

namespace {
// The world matrix of a chain by full products, as a reference for the cached one.
Mat4 reference_world(const Transform& t) {
    // Scale applies first, then rotation, then translation; each parent's matrix multiplies from
    // the left.
    Mat4 m = glm::translate(Mat4(1), t.local_position()) * glm::mat4_cast(t.local_rotation()) *
             glm::scale(Mat4(1), t.local_scale());
    return t.parent() ? reference_world(*t.parent()) * m : m;
}
// Reading the matrix through the transform also refreshes its cache, so a call here leaves the
// pose clean for the next change.
void expect_matches_reference(const Transform& t) {
    const Mat4 want = reference_world(t);
    const Mat4& got = t.local_to_world();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << c << "," << r;
}
}  // namespace

// The cached world pose follows every kind of change above it, and only a real change moves
// the stamps of the subtree.
TEST_F(LifecycleTest, CachedWorldPoseFollowsAncestorsAndStampsOnlyRealChanges) {
    GameObject* root = h.create("root");
    GameObject* mid = h.create("mid", &root->transform());
    GameObject* leaf = h.create("leaf", &mid->transform());
    GameObject* other = h.create("other");
    Transform &r = root->transform(), &m = mid->transform(), &l = leaf->transform();
    r.set_position({1, 2, 3});
    m.set_local_position({0, 1, 0});
    m.set_local_scale({2, 1, 0.5f});
    l.set_local_position({1, 0, 1});
    other->transform().set_position({-4, 0, 0});
    other->transform().set_euler_angles({0, 30, 0});
    expect_matches_reference(l);  // the cache is clean from here on

    // One change to the hierarchy, and whether the leaf's stamp must move because of it.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool moves;  // the leaf's world pose changes
    };
    // The steps build on each other, so their order matters: moving the other root affects the
    // leaf only while the middle object hangs under it, between the two re-parenting steps.
    const Step steps[] = {
        {"same root position",
         [&] {
             r.set_position({1, 2, 3});
         },
         false},
        {"same local rotation", [&] { m.set_local_rotation(m.local_rotation()); }, false},
        {"same scale",
         [&] {
             m.set_local_scale({2, 1, 0.5f});
         },
         false},
        {"root moves",
         [&] {
             r.set_position({5, 2, 3});
         },
         true},
        {"root turns",
         [&] {
             r.rotate({0, 45, 0});
         },
         true},
        {"middle scales",
         [&] {
             m.set_local_scale({1, 3, 1});
         },
         true},
        {"leaf turns in place",
         [&] {
             l.set_local_euler_angles({10, 0, 0});
         },
         true},
        {"middle re-parented, world kept", [&] { m.set_parent(&other->transform()); }, true},
        {"other moves",
         [&] {
             other->transform().translate({0, 0, 2});
         },
         true},
        {"middle re-parented, local kept", [&] { m.set_parent(&r, false); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Taken before the change, so that the comparison below sees the effect of this step
        // alone.
        const uint64_t before = l.world_stamp();
        const Vec3 was = l.position();
        s.change();
        EXPECT_EQ(l.world_stamp() != before, s.moves);
        expect_matches_reference(l);
        // Keeping the world pose still counts as a change for the stamp, but the leaf's position
        // must come out the same within rounding.
        if (std::string(s.what) == "middle re-parented, world kept") {
            EXPECT_NEAR(glm::length(l.position() - was), 0.0f, 1e-4f);
        }
        EXPECT_NEAR(glm::length(l.rotation() * glm::inverse(m.rotation() * l.local_rotation())),
                    1.0f, 1e-5f);
    }
    // A change at the top reaches a leaf whose cache was clean, and world setters land exactly.
    l.set_position({7, 8, 9});
    // The setter takes a world position, so it must undo the turned and scaled ancestors to find
    // the local one.
    EXPECT_NEAR(glm::length(l.position() - Vec3{7, 8, 9}), 0.0f, 1e-4f);
    const uint64_t leaf_stamp = l.world_stamp();
    r.set_position({0, 0, 0});
    // The root is two levels up and the leaf itself was not touched, so the new stamp shows that
    // the change reached the whole chain.
    EXPECT_NE(l.world_stamp(), leaf_stamp);
    expect_matches_reference(l);
    // A transform's own world position is the origin of its local space.
    EXPECT_NEAR(glm::length(l.inverse_transform_point(l.position())), 0.0f, 1e-4f);
}
