#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/net/bitmap.h"

namespace eng {

struct HttpLimits {
    size_t max_bytes = size_t(4) << 20;       // body size
    float timeout_seconds = 10.0f;            // whole transfer
    size_t max_pixels = size_t(4096) * 4096;  // decoded picture size
};

// Outcome of one request. Failures carry a readable `error`; nothing throws.
struct HttpResult {
    std::string url;
    int status = 0;  // HTTP status; 0 for file:// and for transfers that never got an answer
    std::string body;
    std::shared_ptr<const Bitmap> image;  // image requests only
    std::string error;
    bool ok() const { return error.empty(); }
};

// What one request received, kept so that a replay can give the run the same answers without
// fetching anything.
struct HttpRecord {
    std::string url;  // files of the content folder as "content:/...", so a record travels
    bool image = false;
    uint64_t frame = 0;  // the engine frame it was delivered in
    std::string error;   // "" when it succeeded
    std::string bytes;   // the body as received (a picture not yet decoded)
};

// Handle of a request in flight. The result is delivered on the main thread at the start of a
// frame; a routine may `co_await` the handle and gets the result.
class HttpRequest {
public:
    struct State;
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool valid() const { return bool(state_); }
    bool done() const;
    const HttpResult& result() const;  // an empty result until done
    // Calls `fn` once with the result on the main thread (at once when already done).
    void then(std::function<void(const HttpResult&)> fn) const;

    bool await_ready() const { return done(); }
    void await_suspend(Routine::Handle h) const;
    HttpResult await_resume() const { return result(); }

private:
    std::shared_ptr<State> state_;
};

// Facade over the current engine's HTTP client. Accepted addresses: https:// (certificates
// checked), file:// (regular files only), and http:// only to this machine (127.0.0.0/8,
// localhost, [::1]). Shutting the engine down cancels what is still in flight.
class Http {
public:
    static HttpRequest get_text(const std::string& url);
    static HttpRequest get_text(const std::string& url, const HttpLimits& limits);
    static HttpRequest get_image(const std::string& url);
    static HttpRequest get_image(const std::string& url, const HttpLimits& limits);
    // A picture named by the document read from `document_url`. A document from the network may
    // name https pictures (plain http only on this machine); only a document read from a file
    // may name file:// pictures, and those only under the content folder. A refused or broken
    // link fails with an error that names it.
    static HttpRequest get_linked_image(const std::string& document_url, const std::string& link);
    static std::string check_linked_url(const std::string& document_url, const std::string& url);

    // Whether the machine has a network route (a non-loopback interface that is up), unless a
    // setting forces the answer. Forced offline, only file:// and this machine can be fetched.
    static bool is_online();
    static void force_online(std::optional<bool> forced);  // nullopt: probe again
    static HttpLimits& default_limits();

    // Empty when `url` may be fetched, else the reason. Does not look at connectivity.
    static std::string check_url(const std::string& url);
    static bool is_local_url(const std::string& url);  // file:// or this machine
    // `ref` resolved against the address of the document it came from; absolute addresses come
    // back unchanged, and "" when either cannot be parsed.
    static std::string resolve(const std::string& base, const std::string& ref);
    static int pending();
    // Waits until every transfer asked for so far has finished, so that each is delivered in
    // the frame after it was asked for (runs that must replay exactly use it); false when
    // `max_seconds` passed first.
    static bool settle(double max_seconds);

    // Recording: every result delivered from now on is kept, and every answer is_online()
    // gives, so that a replay can answer the same.
    static void start_recording();
    static const std::vector<HttpRecord>& recorded();
    static const std::vector<bool>& recorded_online();
    // Playing back: from now on nothing is fetched, from the network or from a file. Each
    // request is answered by the record of the same place in the order of requests, in the
    // frame the record was delivered in; a request the records do not hold fails. is_online()
    // gives the recorded answers in turn (offline once they run out).
    static void play_back(std::vector<HttpRecord> records, std::vector<bool> online);
    static bool playing_back();
    static void stop_recording_and_playback();
    // Requests handed to the network or read from a file so far.
    static int fetches();
};

}  // namespace eng
