#include "engine/input/input_log.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "support/harness.h"
#include "support/temp_path.h"

using namespace eng;

namespace {

// Game code that presses a key from inside the frame, as a UI handler may.
struct PressesFromInside : Component {
    void update() override {
        if (Input::get_key_down(Key::A)) Input::inject_key(Key::B, true);
    }
};

struct InputLogTest : ::testing::Test {
    void TearDown() override { InputLog::stop(); }
};

}  // namespace

TEST_F(InputLogTest, OutsideCallsAreRecordedWithTheirFrameAndReplayedExactly) {
    nlohmann::json doc;
    std::vector<bool> held_b;
    {
        eng::test::Harness h;
        h.create("game")->add_component<PressesFromInside>();
        auto* stick = h.create("JoyStick_Movement")->add_component<Joystick>();
        InputLog::start_recording({{"seed", 1}});
        h.step(2);
        Input::inject_key(Key::A, true);
        stick->inject({0, 0.5f});
        h.step();
        InputLog::note_frame(0.02f);
        held_b.push_back(Input::get_key(Key::B));
        h.step();
        held_b.push_back(Input::get_key(Key::B));
        doc = InputLog::recording();
        InputLog::stop();
    }
    // The key and the stick, both at frame 3; the key game code pressed is not in the log.
    ASSERT_EQ(doc["events"].size(), 2u) << doc.dump();
    EXPECT_EQ(doc["events"][0]["f"], 3);
    EXPECT_EQ(doc["events"][0]["key"], "a");
    EXPECT_EQ(doc["events"][1]["k"], "stick");
    EXPECT_EQ(doc["events"][1]["name"], "JoyStick_Movement");

    const std::string path = test::unique_temp_dir() + "/run.json";
    {
        std::ofstream(path) << doc.dump();
        nlohmann::json loaded;
        std::string err;
        ASSERT_TRUE(InputLog::load(path, loaded, &err)) << err;
        eng::test::Harness h;
        h.create("game")->add_component<PressesFromInside>();
        auto* stick = h.create("JoyStick_Movement")->add_component<Joystick>();
        ASSERT_TRUE(InputLog::start_replay(loaded, &err)) << err;
        std::vector<bool> replayed;
        for (int f = 1; f <= 4; ++f) {
            Input::inject_key(Key::C, true);  // a device during a replay: ignored
            h.engine().step(InputLog::feed_next_frame(1.0f / 60));
            if (f >= 3) replayed.push_back(Input::get_key(Key::B));
            EXPECT_FALSE(Input::get_key(Key::C));
        }
        EXPECT_EQ(replayed, held_b);
        EXPECT_FLOAT_EQ(stick->y(), 0.5f);
    }
}
