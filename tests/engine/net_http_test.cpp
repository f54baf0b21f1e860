/*
 * Exercises the engine's HTTP client end to end against a server on this machine and files on
 * disk. A request starts when it is made, the transfer runs in real time, and its result is handed
 * over only while a frame is stepped, so the tests alternate frames with short sleeps. Failures
 * arrive through the same result as successes, as a readable error string. The first group shares
 * one engine and server per test, while the shutdown tests build their own so that they control
 * when the engine ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/object.h"
#include "engine/net/http.h"
#include "support/harness.h"
#include "support/loopback_server.h"
#include "support/temp_path.h"

using eng::Http;
using eng::HttpRequest;
using eng::HttpResult;

namespace {

class HttpTest : public ::testing::Test {
protected:
    // Steps frames until the request is delivered (bounded, so a fault fails instead of hanging).
    HttpResult wait(const HttpRequest& r) {
        // The sleeps add up to at least 6 seconds (3000 rounds of 2 ms), well beyond the slowest
        // reply awaited through here, which is 3 seconds.
        for (int i = 0; i < 3000 && !r.done(); ++i) {
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // EXPECT does not return, so an unfinished request still falls through to result() and the
        // caller's own checks run as well.
        EXPECT_TRUE(r.done()) << "request never finished";
        return r.result();
    }
    eng::test::Harness h;
    eng::test::LoopbackServer server;
};

// A 2x1 PNG (one red, one green pixel).
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7b,
    0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00, 0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xc0, 0xf0, 0x9f, 0x01, 0x00, 0x07, 0xff, 0x01, 0xff, 0x01, 0x7f, 0x89, 0xa7,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

TEST_F(HttpTest, TextBodyArrivesOnTheMainThreadAtAFrame) {
    server.set("/doc", "<GameData/>");
    auto r = Http::get_text(server.url("/doc"));
    EXPECT_FALSE(r.done());  // never delivered inside the call
    int calls = 0;
    // Registered before any frame has been stepped, so the callback cannot miss the delivery. It
    // captures the counter by reference, which holds because wait() runs inside the same scope.
    r.then([&](const HttpResult& res) {
        ++calls;
        EXPECT_EQ(res.body, "<GameData/>");
    });
    HttpResult res = wait(r);
    EXPECT_TRUE(res.ok()) << res.error;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "<GameData/>");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.hits("/doc"), 1);
}

TEST_F(HttpTest, FailuresComeBackAsReadableErrors) {
    // The last value is the delay in milliseconds: 3000 is ten times the 0.3 second limit set
    // below, which the error reports as 300 ms.
    server.set("/slow", {200, "late", "text/plain", 3000});
    server.set("/big", std::string(5000, 'x'));
    server.set("/broken.png", {200, "this is not a picture", "image/png", 0});
    eng::HttpLimits small;
    small.max_bytes = 4096;
    eng::HttpLimits quick;
    quick.timeout_seconds = 0.3f;
    struct Case {
        HttpRequest req;
        std::string expect;
    } cases[] = {
        {Http::get_text(server.url("/missing")), "HTTP 404"},
        {Http::get_text(server.url("/slow"), quick), "no complete answer within 300 ms"},
        {Http::get_text(server.url("/big"), small), "larger than the limit of 4096 bytes"},
        {Http::get_image(server.url("/broken.png")), "not a picture"},
        {Http::get_text("file:///nonexistent/strikepoint/doc.xml"), "file"},
    };
    // All five requests were started while the array was built, so they run side by side. A later
    // one may already be done when its turn comes, and wait() then returns without stepping a
    // frame.
    for (auto& c : cases) {
        HttpResult res = wait(c.req);
        EXPECT_FALSE(res.ok()) << c.expect;
        EXPECT_NE(res.error.find(c.expect), std::string::npos) << res.error;
        // An HTTP error answer may keep the body the server sent. With a lower status the body
        // must be empty, so the 5000 byte reply cut off at 4096 leaves no partial text behind.
        EXPECT_TRUE(res.body.empty() || res.status >= 400);
        EXPECT_FALSE(res.image);
    }
}

TEST_F(HttpTest, ForbiddenAddressesAreRefusedWithoutAConnection) {
    struct Case {
        const char* url;
        const char* expect;
    } cases[] = {
        {"http://example.com/GameData.xml", "only allowed to this machine"},
        {"http://10.0.0.1/x", "only allowed to this machine"},
        {"ftp://127.0.0.1/x", "scheme 'ftp' is not supported"},
        {"gopher://localhost/", "not supported"},
        {"", "empty"},
        {"not a url", "not a valid address"},
    };
    for (auto& c : cases) {
        // check_url returns the reason for a refusal, or an empty string when the address is
        // allowed. The request made below must fail with that same reason.
        EXPECT_NE(Http::check_url(c.url).find(c.expect), std::string::npos)
            << c.url << " -> " << Http::check_url(c.url);
        HttpResult res = wait(Http::get_text(c.url));
        EXPECT_NE(res.error.find(c.expect), std::string::npos) << res.error;
    }
    // Plain http passes for the whole 127 range, localhost and the IPv6 loopback, while other
    // hosts need https. No request is made for these, so nothing has to listen on the ports.
    for (const char* ok : {"http://127.0.0.1:1/", "http://127.8.9.10/", "http://localhost:8/x",
                           "http://[::1]/", "https://example.com/a", "file:///tmp/a"})
        EXPECT_EQ(Http::check_url(ok), "") << ok;
}

TEST_F(HttpTest, ForcedOfflineRefusesRemoteButKeepsLocalAddresses) {
    // A static switch, not a member of the fixture, so the test turns it back on at the end. The
    // checks in between are EXPECTs, which do not return, so a failure still reaches that line.
    Http::force_online(false);
    EXPECT_FALSE(Http::is_online());
    HttpResult remote = wait(Http::get_text("https://example.com/GameData.xml"));
    EXPECT_NE(remote.error.find("offline"), std::string::npos) << remote.error;
    server.set("/doc", "local");
    HttpResult local = wait(Http::get_text(server.url("/doc")));
    EXPECT_EQ(local.body, "local") << local.error;
    Http::force_online(true);
    EXPECT_TRUE(Http::is_online());
}

TEST_F(HttpTest, ImagesDecodeWithinThePixelLimit) {
    // The length is passed explicitly because the picture holds zero bytes: read as a C string it
    // would end after its first 8.
    server.set("/a.png", {200, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng),
                          "image/png", 0});
    HttpResult res = wait(Http::get_image(server.url("/a.png")));
    // ASSERT stops the test here, since the lines below dereference the image.
    ASSERT_TRUE(res.ok()) << res.error;
    ASSERT_TRUE(res.image);
    EXPECT_EQ(res.image->width, 2);
    EXPECT_EQ(res.image->height, 1);
    EXPECT_EQ(res.image->pixels[0], 255);  // red
    // Pixels take four bytes each, so the second one starts at index 4 and its green value is at
    // 5.
    EXPECT_EQ(res.image->pixels[5], 255);  // green
    eng::HttpLimits tiny;
    // The picture has 2 x 1 = 2 pixels, one over this limit.
    tiny.max_pixels = 1;
    HttpResult refused = wait(Http::get_image(server.url("/a.png"), tiny));
    EXPECT_NE(refused.error.find("more than the limit"), std::string::npos) << refused.error;
}

TEST_F(HttpTest, FileAddressesAndRoutinesAwaitTheResult) {
    std::string path = eng::test::unique_temp_dir() + "/http_file_test.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the request reads it.
    std::ofstream(path) << "from disk";

    struct Fetcher : eng::Component {
        std::string url, got;
        bool finished = false;
        eng::Routine fetch() {
            // The routine is suspended here until a frame delivers the result. On failure the
            // error goes into the compared string, so a failed check prints the reason.
            HttpResult r = co_await Http::get_text(url);
            got = r.ok() ? r.body : r.error;
            finished = true;
        }
    };
    auto* f = h.create("fetcher")->add_component<Fetcher>();
    f->url = "file://" + path;
    f->start_routine("fetch", f->fetch());
    // The request lives inside the routine, out of reach of wait(), so the loop polls the
    // component's flag instead.
    for (int i = 0; i < 3000 && !f->finished; ++i) {
        h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(f->finished);
    EXPECT_EQ(f->got, "from disk");
}

TEST(HttpShutdown, AnEngineEndingWithTransfersInFlightShutsDownCleanly) {
    eng::test::LoopbackServer server;
    server.set("/slow", {200, "late", "text/plain", 5000});
    int delivered = 0;
    {
        // Declared after the server and the counter, in an inner block: the engine ends first,
        // with the 5 second reply still outstanding, and the counter outlives the callback that
        // refers to it.
        eng::test::Harness h;
        Http::get_text(server.url("/slow")).then([&](const HttpResult&) { ++delivered; });
        h.step();
    }
    EXPECT_EQ(delivered, 0);  // nothing reaches a finished engine
}

TEST(HttpShutdown, ShutdownCancelsTransfersWithinASecond) {
    eng::test::LoopbackServer server;
    server.set("/slow", {200, "late", "text/plain", 5000});
    const std::string dir = eng::test::unique_temp_dir();
    // Opening a FIFO for reading normally blocks until a writer appears, so the client has to look
    // at the file type to answer at all.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    HttpResult fifo;
    // The time covers engine start, up to about a second of polling and the teardown. Waiting out
    // the 5 second reply would break the limit.
    auto start = std::chrono::steady_clock::now();
    {
        eng::test::Harness h;
        Http::get_text(server.url("/slow"));
        auto req = Http::get_text("file://" + dir + "/fifo");  // a FIFO nobody writes to
        for (int i = 0; i < 200 && !req.done(); ++i) {
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Copied out of the block because it is checked after the engine is gone.
        fifo = req.result();
    }
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 1.5);
    EXPECT_NE(fifo.error.find("not a regular file"), std::string::npos) << fifo.error;
    std::filesystem::remove_all(dir);
}

TEST(HttpLinks, PicturesNamedByADocumentStayWhereTheDocumentCameFrom) {
    eng::test::Harness h;
    // File links are allowed only from a document in the content folder to a target inside it. The
    // case that climbs out with ".." still begins with the folder's path, so comparing prefixes
    // alone would let it through.
    const std::string content = "file://" + eng::Application::content_dir();
    struct Case {
        std::string document, link;
        bool allowed;
    } cases[] = {
        {"https://cdn.example/GameData.xml", "https://cdn.example/a.png", true},
        {"https://cdn.example/GameData.xml", "http://127.0.0.1:8080/a.png", true},
        {"https://cdn.example/GameData.xml", "http://cdn.example/a.png", false},
        {"https://cdn.example/GameData.xml", "file:///etc/passwd", false},
        {"http://127.0.0.1:8080/GameData.xml", "file:///etc/passwd", false},
        {content + "/config/GameData.xml", content + "/images/a.png", true},
        {content + "/config/GameData.xml", "file:///etc/passwd", false},
        {content + "/config/GameData.xml", content + "/../../etc/passwd", false},
        {content + "/config/GameData.xml", "https://cdn.example/a.png", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.document + " -> " + c.link);
        EXPECT_EQ(Http::check_linked_url(c.document, c.link).empty(), c.allowed)
            << Http::check_linked_url(c.document, c.link);
    }
    auto bad = Http::get_linked_image("https://cdn.example/GameData.xml", "file:///etc/passwd");
    // One frame is enough, as a refused link has no transfer to wait for.
    h.step();
    ASSERT_TRUE(bad.done());
    EXPECT_NE(bad.result().error.find("file:///etc/passwd"), std::string::npos);
}

TEST_F(HttpTest, SettledTransfersLandInTheNextFrameHoweverSlowTheyAre) {
    // A slow answer and a local file: after settle() both are delivered by the very next frame.
    eng::test::LoopbackServer::Reply slow{200, "<GameData/>"};
    slow.delay_ms = 150;
    server.set("/slow", slow);
    auto remote = Http::get_text(server.url("/slow"));
    auto local = Http::get_text("file:///nonexistent/strikepoint/doc.xml");
    // Waits up to 10 seconds for both transfers to end, ample for the 150 ms reply, but delivers
    // nothing itself.
    EXPECT_TRUE(Http::settle(10.0));
    EXPECT_FALSE(remote.done());  // delivery still waits for a frame
    h.step();
    EXPECT_TRUE(remote.done());
    EXPECT_TRUE(local.done());
    EXPECT_EQ(remote.result().body, "<GameData/>");
    EXPECT_EQ(Http::pending(), 0);

    // With nothing in flight it returns at once; a transfer slower than the wait reports false.
    EXPECT_TRUE(Http::settle(0));
    slow.delay_ms = 1000;
    server.set("/slower", slow);
    auto slower = Http::get_text(server.url("/slower"));
    // 50 ms against a 1000 ms reply, so the wait runs out first.
    EXPECT_FALSE(Http::settle(0.05));
    // Steps frames until the request is done, so it is not left in flight when the fixture is torn
    // down.
    wait(slower);
}
