#include <gtest/gtest.h>

#include "engine/core/scenes.h"
#include "support/harness.h"

using namespace eng;

namespace {
struct SceneTest : ::testing::Test {
    eng::test::Harness h;
    // Counts how often scene A is built, which tells a real reload from a scene that was merely
    // kept.
    int builds_a = 0;
    void SetUp() override {
        Scenes::manager().register_scene("A", 0, [this](Scene& s) {
            ++builds_a;
            s.create("a-object");
        });
        Scenes::manager().register_scene("B", 1, [](Scene& s) { s.create("b-object"); });
    }
};
}  // namespace

TEST_F(SceneTest, LoadSwitchesAtEndOfFrame) {
    ASSERT_TRUE(Scenes::load("A"));
    // The request alone changes nothing; the starting scene stays active until the step.
    EXPECT_EQ(Scenes::active_name(), "Untitled");
    h.step();
    EXPECT_EQ(Scenes::active_name(), "A");
    EXPECT_NE(find_object("a-object"), nullptr);
    ASSERT_TRUE(Scenes::load(1));
    h.step();
    EXPECT_EQ(Scenes::active_name(), "B");
    EXPECT_EQ(Scenes::active_index(), 1);
    EXPECT_EQ(find_object("a-object"), nullptr);
    // An unknown name or index is refused by the return value.
    EXPECT_FALSE(Scenes::load("Nope"));
    EXPECT_FALSE(Scenes::load(9));
}

TEST_F(SceneTest, AsyncLoadReportsProgressUpToPointNineThenSwitches) {
    auto op = Scenes::load_async("B");
    ASSERT_TRUE(op);
    // Starts below zero so that a first progress of 0 passes the check against going backwards.
    float last = -1;
    int frames = 0;
    // The limit of 20 frames turns a load that never finishes into a failure instead of a hang.
    while (!op->is_done() && frames < 20) {
        EXPECT_LE(op->progress(), 0.9f);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        h.step();
        ++frames;
    }
    EXPECT_TRUE(op->is_done());
    EXPECT_GT(frames, 1);
    EXPECT_EQ(Scenes::active_name(), "B");
}

TEST_F(SceneTest, KeptObjectsSurviveLoads) {
    struct Counter : Component {
        int updates = 0;
        void update() override { ++updates; }
    };
    Scenes::load("A");
    h.step();
    GameObject* services = Scenes::active().create("services");
    GameObject* child = Scenes::active().create("child", &services->transform());
    auto* c = services->add_component<Counter>();
    Ref<GameObject> rs(services), rc(child);
    Scenes::keep_across_loads(child);  // keeps the whole tree from its root
    Scenes::load("B");
    h.step();
    Scenes::load("A");
    h.step();
    EXPECT_TRUE(rs);
    EXPECT_TRUE(rc);
    EXPECT_EQ(find_object("services"), services);
    // One update for each of the two loading frames at least, so the kept component went on
    // running through the switches.
    EXPECT_GE(c->updates, 2);
    EXPECT_EQ(builds_a, 2);
}

namespace {
// What a look-up by tag must give: every live active object with the tag, the kept scene's
// first, each scene's in creation order.
std::vector<GameObject*> scanned(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : {&Scenes::manager().kept(), &Scenes::active()})
        for (auto& o : s->objects())
            if (o && !o->is_destroying() && o->active_in_hierarchy() && o->tag == tag)
                out.push_back(o.get());
    return out;
}
}  // namespace

// Tags set late, changed, on inactive, destroyed and moved objects are found as a walk over
// every object finds them, in the same order.
TEST_F(SceneTest, TaggedObjectsAreFoundInCreationOrderThroughEveryChange) {
    Scenes::load("A");
    h.step();
    std::vector<GameObject*> o;
    for (int i = 0; i < 6; ++i) o.push_back(h.create("o" + std::to_string(i)));
    GameObject* child = h.create("child", &o[5]->transform());
    auto check = [&](const char* when) {
        for (const char* tag : {"Player", "Enemy", "Untagged"}) {
            SCOPED_TRACE(std::string(when) + " / " + tag);
            auto want = scanned(tag);
            EXPECT_EQ(find_all_with_tag(tag), want);
            EXPECT_EQ(find_with_tag(tag), want.empty() ? nullptr : want.front());
        }
    };
    // Tagged out of creation order: the later object's tag is set first.
    o[4]->tag = "Enemy";
    o[1]->tag = "Enemy";
    o[3]->tag = "Player";
    o[2]->tag = "Enemy";
    child->tag = "Enemy";
    check("tagged");
    o[2]->tag = "Player";  // changed: leaves one list, joins the other ahead of o[3]
    check("retagged");
    o[1]->set_active(false);
    o[5]->set_active(false);  // hides its child too
    check("deactivated");
    o[5]->set_active(true);
    destroy(o[3]);
    check("destroying");
    h.step();
    check("destroyed");
    Scenes::keep_across_loads(o[4]);  // moves to the kept scene, which comes first
    check("kept");
    GameObject* late = h.create("late");
    late->tag = "Enemy";
    o[0]->tag = "Enemy";
    check("added");
    Scenes::load("B");
    h.step();
    check("loaded");
    EXPECT_EQ(find_all_with_tag("Enemy"), std::vector<GameObject*>{o[4]});
}
