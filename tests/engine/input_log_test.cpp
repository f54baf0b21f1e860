#include "engine/input/input_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "engine/net/http.h"
#include "support/harness.h"
#include "support/temp_path.h"

using namespace eng;

namespace {

// Game code that presses a key from inside the frame, as a UI handler may.
struct PressesFromInside : Component {
    void update() override {
        // Were this press recorded as well, the replay would bring B in twice: once from the log
        // and once from here.
        if (Input::get_key_down(Key::A)) Input::inject_key(Key::B, true);
    }
};

struct InputLogTest : ::testing::Test {
    // Stops the log even when a failed ASSERT leaves the test early.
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
        ReplayFile loaded;
        std::string err;
        ASSERT_TRUE(InputLog::load(path, loaded, &err)) << err;
        eng::test::Harness h;
        h.create("game")->add_component<PressesFromInside>();
        auto* stick = h.create("JoyStick_Movement")->add_component<Joystick>();
        ASSERT_TRUE(InputLog::start_replay(std::move(loaded), &err)) << err;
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

namespace {

// Writes `text` to a fresh file and returns its path.
std::string write_text(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string minimal_replay(const std::string& steps, const std::string& events,
                           const std::string& extra = "") {
    return R"({"version": 1, "run": {}, "steps": [)" + steps + R"(], "events": [)" + events + "]" +
           extra + "}";
}

std::string repeat(const std::string& item, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + item;
    return s;
}

}  // namespace

// Files past what a recording can hold are refused before they are parsed or played, with the
// file named; a FIFO or a folder in the file's place is refused at once.
TEST_F(InputLogTest, ReplayFilesPastTheirBoundsAreRefusedNamingTheFile) {
    const std::string dir = test::unique_temp_dir();
    const std::string key = R"({"f": 1, "k": "key", "key": "a", "down": true})";
    struct Case {
        std::string what, name, text, says;
    } cases[] = {
        {"too many frames", "frames.json", minimal_replay(repeat("0", 1000001), ""),
         "steps: more than 1000000 frames"},
        {"too many events in a frame", "burst.json", minimal_replay("0.016", repeat(key, 257)),
         "events[256].f: more than 256 events in one frame"},
        {"nesting", "deep.json", std::string(5000, '[') + std::string(5000, ']'),
         "nests lists and objects more than 32 deep"},
        {"a document past its size", "doc.json",
         minimal_replay("0.016", "",
                        R"(, "documents": {"online": [], "transfers": [{"url": "x", "kind": )"
                        R"("text", "f": 1, "error": "", "data": ")" +
                            std::string((size_t(4) << 20) / 3 * 4 + 8, 'A') + R"("}]})"),
         "documents.transfers[0].data: must be base64 of at most 4 MiB"},
        {"a document of another kind", "kind.json",
         minimal_replay("0.016", "",
                        R"(, "documents": {"online": [], "transfers": [{"url": "x", "kind": )"
                        R"("script", "f": 1, "error": "", "data": ""}]})"),
         "documents.transfers[0].kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write_text(dir, c.name, c.text);
        ReplayFile out;
        std::string err;
        EXPECT_FALSE(InputLog::load(path, out, &err));
        EXPECT_EQ(err.rfind(path + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    // A file of 100 MB is refused by its size, unread.
    const std::string big = dir + "/big.json";
    std::ofstream(big).close();
    std::filesystem::resize_file(big, size_t(100) << 20);
    const std::string fifo = dir + "/fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (auto [path, says] : {std::pair{big, "is larger than the limit of 64 MiB"},
                              std::pair{fifo, "is a FIFO"}, std::pair{dir, "is a folder"}}) {
        ReplayFile out;
        std::string err;
        EXPECT_FALSE(InputLog::load(path, out, &err));
        EXPECT_EQ(err, path + ": " + says +
                           (std::string(says) == "is larger than the limit of 64 MiB"
                                ? ""
                                : ", not a regular file"));
    }
}

// A recording keeps what each request received; its replay answers the same requests with the
// same results in the same frames, asks nothing of the network or the disk, and answers a
// request the recording does not hold with a failure.
TEST_F(InputLogTest, ARecordingKeepsTheDocumentsAndItsReplayFetchesNothing) {
    const std::string dir = test::unique_temp_dir();
    const std::string doc_path = write_text(dir, "config.xml", "<GameData/>");
    nlohmann::json doc;
    uint64_t arrived = 0;
    {
        eng::test::Harness h;
        InputLog::start_recording({{"seed", 1}});
        h.step(2);
        Http::force_online(true);
        EXPECT_TRUE(Http::is_online());
        HttpRequest req = Http::get_text("file://" + doc_path);
        while (!req.done()) {
            Http::settle(2.0);
            h.step();
            InputLog::note_frame(1.0f / 60);
        }
        arrived = h.engine().clock().frame;
        ASSERT_TRUE(req.result().ok()) << req.result().error;
        doc = InputLog::recording();
        InputLog::stop();
    }
    ASSERT_EQ(doc["documents"]["transfers"].size(), 1u) << doc.dump();
    std::ofstream(doc_path) << "<Changed/>";  // the replay must not read it again

    const std::string path = write_text(dir, "run.json", doc.dump());
    ReplayFile loaded;
    std::string err;
    ASSERT_TRUE(InputLog::load(path, loaded, &err)) << err;
    eng::test::Harness h;
    ASSERT_TRUE(InputLog::start_replay(std::move(loaded), &err)) << err;
    h.step(2);
    Http::force_online(false);
    // The machine's answer is the recorded one, whatever this machine says; then offline.
    EXPECT_TRUE(Http::is_online());
    EXPECT_FALSE(Http::is_online());
    // The replay's request may name any address: it gets what the recorded run received.
    HttpRequest again = Http::get_text("file:///etc/passwd");
    HttpRequest extra = Http::get_text("file://" + doc_path);
    while (!again.done()) h.step();
    EXPECT_EQ(h.engine().clock().frame, arrived);
    EXPECT_EQ(again.result().body, "<GameData/>");
    h.step();
    ASSERT_TRUE(extra.done());
    EXPECT_NE(extra.result().error.find("not in the replay's recorded documents"),
              std::string::npos);
    EXPECT_EQ(Http::fetches(), 0);
}

// A recording that reaches a replay's bounds ends there, so what it saves can be replayed.
TEST_F(InputLogTest, ARecordingThatReachesTheBoundsEndsThereAndStillLoads) {
    eng::test::Harness h;
    InputLog::start_recording({{"seed", 1}});
    h.step();
    InputLog::note_frame(1.0f / 60);
    for (int i = 0; i < 300; ++i) Input::inject_pointer_move(0, {float(i), 1});
    h.step();
    InputLog::note_frame(1.0f / 60);
    Input::inject_key(Key::A, true);
    const nlohmann::json doc = InputLog::recording();
    EXPECT_EQ(doc["events"].size(), 256u);
    EXPECT_EQ(doc["steps"].size(), 1u);
    const std::string path = write_text(test::unique_temp_dir(), "full.json", doc.dump());
    ReplayFile loaded;
    std::string err;
    EXPECT_TRUE(InputLog::load(path, loaded, &err)) << err;
}
