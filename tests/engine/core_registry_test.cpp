// Class-wide registrations and values belong to the engine that made them.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "support/harness.h"

namespace registry_tests {

struct Registrant : eng::Component {
    static inline eng::Registered<Registrant> myScript;
    static inline eng::PerEngine<int> count{7};
    // Each new component overwrites the registration and adds one to the count of the current
    // engine.
    void awake() override {
        myScript = this;
        count++;
    }
};

TEST(EngineRegistry, NothingOfOneEngineIsSeenFromTheNext) {
    {
        // The scope ends this engine before the next one starts, so whatever it registered,
        // counted or resized has had its chance to leak.
        eng::test::Harness a;
        a.create("r")->add_component<Registrant>();
        ASSERT_TRUE(Registrant::myScript);
        EXPECT_EQ(int(Registrant::count), 8);
        eng::Screen::set_size(640, 480);
    }
    EXPECT_FALSE(Registrant::myScript);  // no engine: nothing registered
    eng::test::Harness b;
    EXPECT_FALSE(Registrant::myScript);
    // A new engine starts again from the initial 7, not from the 8 reached above.
    EXPECT_EQ(int(Registrant::count), 7);
    EXPECT_EQ(eng::Screen::width(), 1920);
    EXPECT_EQ(eng::Camera::main(), nullptr);
    b.create("r")->add_component<Registrant>();
    auto* last = b.create("r2")->add_component<Registrant>();
    EXPECT_EQ(Registrant::myScript.get(), last);  // the last one created wins
    // 7 plus one awake() for each of the two components made in this engine.
    EXPECT_EQ(int(Registrant::count), 9);
    auto snapshot = Registrant::myScript.ref();
    eng::destroy(last);
    // The step carries out the destruction; afterwards both the registration and the copy taken
    // earlier must read as empty.
    b.step();
    EXPECT_FALSE(Registrant::myScript);
    EXPECT_FALSE(snapshot);
}

TEST(EngineRegistry, EachEngineSeedsItsOwnRandomGenerator) {
    eng::EngineConfig cfg;
    cfg.seed = 5;
    std::vector<int> first, second;
    {
        eng::test::Harness a(cfg);
        for (int i = 0; i < 4; ++i) first.push_back(eng::Random::range(0, 1000));
        // Built while `a` is still alive: its four draws must repeat the sequence for seed 5, not
        // continue it from the fifth number.
        eng::test::Harness inner(cfg);  // a second engine starts from its own seed
        for (int i = 0; i < 4; ++i) second.push_back(eng::Random::range(0, 1000));
    }
    EXPECT_EQ(first, second);
}

}  // namespace registry_tests
