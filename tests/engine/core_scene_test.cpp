#include <gtest/gtest.h>

#include "engine/core/scenes.h"
#include "support/harness.h"

using namespace eng;

namespace {
struct SceneTest : ::testing::Test {
    eng::test::Harness h;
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
    EXPECT_EQ(Scenes::active_name(), "Untitled");
    h.step();
    EXPECT_EQ(Scenes::active_name(), "A");
    EXPECT_NE(find_object("a-object"), nullptr);
    ASSERT_TRUE(Scenes::load(1));
    h.step();
    EXPECT_EQ(Scenes::active_name(), "B");
    EXPECT_EQ(Scenes::active_index(), 1);
    EXPECT_EQ(find_object("a-object"), nullptr);
    EXPECT_FALSE(Scenes::load("Nope"));
    EXPECT_FALSE(Scenes::load(9));
}

TEST_F(SceneTest, AsyncLoadReportsProgressUpToPointNineThenSwitches) {
    auto op = Scenes::load_async("B");
    ASSERT_TRUE(op);
    float last = -1;
    int frames = 0;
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
    EXPECT_GE(c->updates, 2);
    EXPECT_EQ(builds_a, 2);
}
