/*
 * Fetches text and pictures by address and hands each answer over on the main thread, in a frame's
 * Input phase. The static Http calls go to the current engine's HttpClient, which makes one Job
 * per request; the caller's handle and the Job share a State. On the desktop a worker thread takes
 * jobs from incoming_ and puts them into completed_, with mutex_ guarding both; in a browser build
 * the page's fetch does the transfer and calls back with plain numbers. run() then fills the
 * State, sets its done flag and calls the waiting callbacks. The client can also record answers in
 * the order of the requests and replay them later without sending anything, so a replay has to ask
 * in the same order.
 */
#include "engine/net/http.h"

#include <arpa/inet.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace eng {

// Shared by the Job and the request handles. done goes from false to true once, in
// HttpClient::run, and result has its final value by then; callbacks holds what then() was given
// before that moment.
struct HttpRequest::State {
    bool done = false;
    HttpResult result;
    std::vector<std::function<void(const HttpResult&)>> callbacks;
};

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 0x7f can have.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

#ifdef __EMSCRIPTEN__
// Addresses are read by the browser's own parser, the one its fetch uses.
enum class BrowserUrlPart { SchemeAndHost = 0, FilePath = 1, Resolved = 2 };

// Writes the part into `out` (at most `room` bytes with the terminator); the length it needs,
// or -1 when the address cannot be parsed.
EM_JS(int, sp_url_part, (const char* url, const char* base, int part, char* out, int room), {
    var text;
    try {
        // Without a base, a relative address makes the URL constructor throw, which ends in the
        // catch below as -1.
        var b = UTF8ToString(base);
        var u = b ? new URL(UTF8ToString(url), b) : new URL(UTF8ToString(url));
        // protocol comes with its colon, so "https:" is cut to "https". The newline separates the
        // two parts and parse() splits there again; it cannot be part of a host name.
        if (part == 0) {
            text = u.protocol.slice(0, -1) + "\n" + u.hostname;
        } else if (part == 1) {
            if (u.protocol != "file:" || (u.hostname != "" && u.hostname != "localhost")) return -1;
            // A malformed percent sequence throws here and is reported as -1, like an address that
            // does not parse.
            text = decodeURIComponent(u.pathname);
        } else {
            text = u.href;
        }
    } catch (e) {
        return -1;
    }
    var need = lengthBytesUTF8(text) + 1;
    if (need <= room) stringToUTF8(text, out, room);
    return need;
});

// Empty when the address does not parse, which callers take as failure.
std::string browser_url(const std::string& url, const std::string& base, BrowserUrlPart part) {
    // Percent-encoding turns one byte into three, hence the factor; 64 leaves room for small
    // additions. A 20-byte address without a base gets 60 + 0 + 64 = 124 bytes.
    std::string out(url.size() * 3 + base.size() * 3 + 64, '\0');
    // The first try may find the buffer too small; it is then resized to exactly the length
    // reported, so the second try fits.
    for (int tries = 0; tries < 2; ++tries) {
        int need = sp_url_part(url.c_str(), base.c_str(), int(part), out.data(), int(out.size()));
        if (need < 0) return {};
        if (size_t(need) <= out.size()) {
            // need counts the terminator, which must not stay in the string.
            out.resize(size_t(need) - 1);
            return out;
        }
        out.assign(size_t(need), '\0');
    }
    return {};
}
#endif

// Either error is set, or scheme and host are filled in lower case, so callers can compare them
// directly. An address without a host leaves host empty.
struct ParsedUrl {
    std::string scheme, host;
    std::string error;
};

ParsedUrl parse(const std::string& url) {
    ParsedUrl p;
    if (url.empty()) {
        p.error = "the address is empty";
        return p;
    }
    // Refused before the parser sees them, as URL parsers differ in whether they strip, encode or
    // reject such bytes.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) {
            p.error = "the address contains control characters";
            return p;
        }
#ifdef __EMSCRIPTEN__
    std::string parts = browser_url(url, "", BrowserUrlPart::SchemeAndHost);
    if (parts.empty()) {
        p.error = "not a valid address";
        return p;
    }
    size_t nl = parts.find('\n');
    p.scheme = lower(parts.substr(0, nl));
    p.host = nl == std::string::npos ? std::string() : lower(parts.substr(nl + 1));
    return p;
#else
    CURLU* u = curl_url();
    if (!u) {
        p.error = "out of memory";
        return p;
    }
    // The flag lets schemes through that curl itself cannot transfer, so check_url can name the
    // scheme in its message instead of reporting a parse error.
    CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (rc != CURLUE_OK) {
        p.error = std::string("not a valid address (") + curl_url_strerror(rc) + ")";
        curl_url_cleanup(u);
        return p;
    }
    char* part = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
        p.scheme = lower(part);
        curl_free(part);
    }
    // Reset because the pointer still holds the freed scheme string, and a failed call for the
    // host need not overwrite it.
    part = nullptr;
    if (curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
        p.host = lower(part);
        curl_free(part);
    }
    curl_url_cleanup(u);
    return p;
#endif
}

// Expects a lower-case host as parse() gives it, with an IPv6 address still in its brackets. Names
// other than localhost are not looked up, so a name that resolves to this machine counts as
// remote.
bool is_loopback_host(std::string host) {
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        in6_addr a6{};
        return inet_pton(AF_INET6, host.c_str(), &a6) == 1 && IN6_IS_ADDR_LOOPBACK(&a6);
    }
    in_addr a4{};
    if (inet_pton(AF_INET, host.c_str(), &a4) != 1) return false;
    // The whole 127 block is loopback, not just one address: in host byte order the shift by 24
    // leaves the first of the four numbers.
    return (ntohl(a4.s_addr) >> 24) == 127;
}

#ifdef __EMSCRIPTEN__
EM_JS(int, sp_browser_online, (), { return navigator.onLine ? 1 : 0; });
bool probe_interfaces() {
    return sp_browser_online() != 0;
}
void global_init() {}
#else
// True when some interface other than loopback is up, running and has an IPv4 or IPv6 address.
// This sends nothing, so it does not tell whether a server can be reached. A failed query counts
// as offline.
bool probe_interfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An interface may be listed without an address, so the pointer is tested before its
        // family is read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) ||
            !(i->ifa_flags & IFF_RUNNING))
            continue;
        int fam = i->ifa_addr->sa_family;
        found = fam == AF_INET || fam == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

void global_init() {
    // curl's global set-up belongs to the process while a client belongs to an engine, so a second
    // engine must not repeat it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
#endif

// One transfer, owned by the worker thread until it is handed back.
struct Job {
    std::shared_ptr<HttpRequest::State> state;  // touched on the main thread only
    // scheme is filled by submit() after the address passed check_url; it decides between reading
    // a file and a network transfer.
    std::string url, scheme;
    HttpLimits limits;
    bool image = false;
#ifdef __EMSCRIPTEN__
    int status = 0;
    int failure = 0;  // a BrowserFetch code
    std::string error;
#else
    CURL* easy = nullptr;
    // curl writes here through a raw pointer, as it does with the Job itself, so a Job must stay
    // at one address during a transfer. Keeping it in a unique_ptr allows the queues to move it
    // around.
    char errbuf[CURL_ERROR_SIZE] = {};
#endif
    std::string body;
    // Tells an abort made by on_data apart from other write errors, which curl reports with the
    // same code.
    bool too_large = false;
    bool keep_bytes = false;  // a recorded picture keeps its undecoded bytes
    size_t seq = 0;           // the order in which the run asked
    // The undecoded picture for the record; filled by take_body when keep_bytes is set.
    std::string bytes;
    // Built away from the main thread on the desktop, then moved into state by run().
    HttpResult result;
};

#ifndef __EMSCRIPTEN__
// curl calls this on the worker for each piece of the body. Returning anything but the length
// given makes curl fail the transfer.
size_t on_data(char* data, size_t size, size_t n, void* user) {
    Job& j = *static_cast<Job*>(user);
    size_t len = size * n;
    // Tested before appending, so body never grows past the limit: with max_bytes 1000 and 900
    // bytes held, a piece of 200 is dropped and the transfer ends. This also covers answers that
    // announce no size.
    if (j.body.size() + len > j.limits.max_bytes) {
        j.too_large = true;
        return 0;  // aborts the transfer
    }
    j.body.append(data, len);
    return len;
}
#endif

std::string limit_text(size_t bytes);

// The local path of a file:// address ("" when it names another host or cannot be parsed).
std::string file_url_path(const std::string& url) {
#ifdef __EMSCRIPTEN__
    return browser_url(url, "", BrowserUrlPart::FilePath);
#else
    CURLU* u = curl_url();
    if (!u) return {};
    std::string out;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* host = nullptr;
        char* path = nullptr;
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        // An address with three slashes has no host and curl leaves the pointer null; that and
        // localhost both mean this machine.
        bool local = !host || !*host || lower(host) == "localhost";
        if (local && curl_url_get(u, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK && path)
            out = path;
        curl_free(host);
        curl_free(path);
    }
    curl_url_cleanup(u);
    return out;
#endif
}

// Reads a file:// address without ever waiting on it: a FIFO, a device or a folder is refused
// before a byte is read, so a link to one cannot stall the worker.
void read_local_file(Job& j) {
    HttpResult& r = j.result;
    std::string path = file_url_path(j.url);
    // A decoded zero byte would end the name early in system calls, so the file opened would not
    // be the one named.
    if (path.empty() || path.find('\0') != std::string::npos) {
        r.error = j.url + ": not a file on this machine";
        return;
    }
    std::string why;
    // A failed read may leave part of the file in body; the callers clear it when the result has
    // an error.
    if (!read_regular_file(path, j.limits.max_bytes, j.body, why)) r.error = j.url + ": " + why;
}

std::string limit_text(size_t bytes) {
    return byte_size_text(bytes);
}

// A record's address: the content folder's files by their place in it, the rest as they are.
std::string record_key(const std::string& url) {
    // Makes records independent of where the game is installed: with the content folder /opt/game,
    // its file img/a.png is recorded as content:/img/a.png.
    const std::string root = "file://" + Application::content_dir() + "/";
    if (url.rfind(root, 0) == 0) return "content:/" + url.substr(root.size());
    return url;
}

#ifdef __EMSCRIPTEN__
// One transfer through the browser's fetch. Nothing of the page goes along (no cookies, no
// credentials); a redirect may only lead to a certificate-checked address, as on the desktop.
// The body is read piece by piece and the transfer stopped once it passes `max_bytes`. It lands
// through sp_http_body, sp_http_error and sp_http_landed with the code of HttpClient's
// BrowserFetch, and not at all once sp_fetch_cancel_all has dropped its client.
EM_JS(void, sp_fetch_start,
      (int client, int id, const char* url_ptr, double timeout_ms, double max_bytes), {
          var url = UTF8ToString(url_ptr);
          var fetches = Module.spFetches || (Module.spFetches = {});
          var key = client + ":" + id;
          var ctl = new AbortController();
          var timedOut = false;
          var timer = setTimeout(
              function() {
                  // Set before the abort, because the rejected fetch looks the same for each kind
                  // of abort and the catch below needs to know it was the timer.
                  timedOut = true;
                  ctl.abort();
              },
              timeout_ms);
          fetches[key] = ctl;
          function land(status, code, bytes, error) {
              clearTimeout(timer);
              // A missing key means the client was cancelled or this fetch has already landed, so
              // a transfer reports back at most once.
              if (!(key in fetches)) return;
              delete fetches[key];
              if (bytes) {
                  // The client allocates the buffer and the page copies into it. HEAPU8 is looked
                  // up after this call, since an allocation may grow the memory and replace the
                  // view.
                  var p = _sp_http_body(client, id, bytes.length);
                  if (p) HEAPU8.set(bytes, p);
              }
              if (error) {
                  // Counts the terminator that stringToUTF8 writes; landed() trims it off again.
                  var n = lengthBytesUTF8(error) + 1;
                  var e = _sp_http_error(client, id, n);
                  if (e) stringToUTF8(error, e, n);
              }
              _sp_http_landed(client, id, status, code);
          }
          var status = 0;
          fetch(url, {signal : ctl.signal, credentials : "omit", redirect : "follow"})
              .then(function(r) {
                  status = r.status;
                  // Tested before the body is read; the throw ends in the catch below and lands
                  // with code 3.
                  if (r.redirected && new URL(r.url).protocol != "https:")
                      throw new Error("redirected to an address that is not https");
                  // A missing header counts as 0 and passes, so the running total further down has
                  // to enforce the limit for such answers.
                  var length = Number(r.headers.get("Content-Length") || 0);
                  // A string in place of the bytes is the signal for "too large"; the next step
                  // tests the type and lands with code 2.
                  if (length > max_bytes) return "too large";
                  if (!r.body)
                      return r.arrayBuffer().then(function(b) { return new Uint8Array(b); });
                  var reader = r.body.getReader();
                  var parts = [];
                  var total = 0;
                  function next() {
                      return reader.read().then(function(step) {
                          if (step.done) {
                              var all = new Uint8Array(total);
                              var at = 0;
                              for (var i = 0; i < parts.length; i++) {
                                  all.set(parts[i], at);
                                  at += parts[i].length;
                              }
                              return all;
                          }
                          // Added before the piece is kept: with a limit of 1000, pieces of 600
                          // and 500 give 1100, so the second is dropped and the fetch aborted.
                          total += step.value.length;
                          if (total > max_bytes) {
                              ctl.abort();
                              return "too large";
                          }
                          parts.push(step.value);
                          return next();
                      });
                  }
                  return next();
              })
              .then(function(body) {
                  if (typeof body == "string")
                      land(status, 2, null, null);
                  else
                      land(status, 0, body, null);
              })
              .catch(function(err) {
                  if (timedOut) return land(status, 1, null, null);
                  var text = err && err.message ? err.message : String(err);
                  // The browser tells a page no more than this about a refused or failed transfer.
                  if (err && err.name == "TypeError")
                      text =
                          "no answer (the network failed, or the server does not let this page " +
                          "read it: " + text + ")";
                  land(status, 3, null, text);
              });
      });

EM_JS(void, sp_fetch_cancel_all, (int client), {
    var fetches = Module.spFetches || {};
    for (var key in fetches)
        if (key.split(":")[0] == String(client)) {
            // The rejection caused by abort() arrives later, when the key is already gone, so
            // land() returns without calling into a client that no longer exists.
            fetches[key].abort();
            delete fetches[key];
        }
});
#endif

// The HTTP client of one engine: a worker thread drives every transfer with curl's multi
// interface; finished results wait in a queue until the main thread picks them up.
class HttpClient : public Subsystem {
public:
    // SP_NETWORK set to "offline" or "online", in any letter case, overrides the interface probe;
    // other values leave it in use. Http::force_online can change this later.
    HttpClient() {
        global_init();
        if (const char* v = std::getenv("SP_NETWORK")) {
            std::string s = lower(v);
            if (s == "offline") forced_ = false;
            if (s == "online") forced_ = true;
        }
    }
#ifdef __EMSCRIPTEN__
    ~HttpClient() override {
        // Whatever is still on its way is dropped by the page when it lands.
        sp_fetch_cancel_all(serial_);
        // After this by_serial() gives null for the number, and the exported callbacks do nothing.
        browser_clients().erase(serial_);
    }
#else
    // The order matters: set quit_ under the lock, wake the worker from its poll, join it, and
    // only then free multi_, which the worker uses until its end. Requests not delivered by now
    // never become done and their callbacks are not called.
    ~HttpClient() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        if (multi_) curl_multi_wakeup(multi_);
        if (worker_.joinable()) worker_.join();
        for (auto& j : incoming_) cleanup(*j);
        if (multi_) curl_multi_cleanup(multi_);
    }
#endif

    // Gives finished requests to their callers: transfers first, then refusals, then replayed
    // answers that are due. Doing this in the Input phase alone means results change at one fixed
    // point of the frame.
    void run(Phase p, float) override {
        if (p != Phase::Input) return;
        // Swapped out under the lock so callbacks run without it. A callback may therefore submit
        // new requests; those go into the member queues and are delivered in a later Input phase.
        std::deque<std::unique_ptr<Job>> done;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done.swap(completed_);
        }
        for (auto& j : refused_) done.push_back(std::move(j));
        refused_.clear();
        const uint64_t frame = Engine::current().clock().frame;
        // A replayed answer waits for the frame its original was delivered in: one recorded at
        // frame 120 is held back while the clock shows 119.
        for (auto it = waiting_.begin(); it != waiting_.end();)
            if (it->first <= frame) {
                done.push_back(std::move(it->second));
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        for (auto& j : done) {
            --in_flight_;
            // Has to come before the result is moved out below. The frame stored is that of the
            // delivery, not of the request, and replaces the placeholder set by note_request.
            if (tape_ == Tape::Record && j->seq < records_.size())
                records_[j->seq] = {record_key(j->url), j->image, frame, j->result.error,
                                    j->image ? std::move(j->bytes) : j->result.body};
            auto s = j->state;
            s->result = std::move(j->result);
            // Set before the callbacks run and after they were moved to a local list: a callback
            // that calls then() on the same request gets its answer at once and does not change
            // the list being walked.
            s->done = true;
            auto cbs = std::move(s->callbacks);
            s->callbacks.clear();
            for (auto& fn : cbs) fn(s->result);
        }
    }

    // Blocks the main thread until every transfer asked for so far has finished on the worker
    // (delivered at the next frame's input phase), or `max_seconds` pass.
    bool settle(double max_seconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Refused and replayed requests count as finished because they need no worker. With 3 in
        // flight, 2 completed and 1 refused are enough; waiting_ counts even when its frame is
        // still far off.
        auto finished = [&] {
            return int(completed_.size() + refused_.size() + waiting_.size()) >= in_flight_;
        };
#ifdef __EMSCRIPTEN__
        // The page's fetches land only between frames: waiting here would wait for ever.
        (void)max_seconds;
        return finished();
#endif
        // wait_for releases the lock while it sleeps, so the worker can add to completed_. False
        // means the time ran out.
        return landed_.wait_for(lock, std::chrono::duration<double>(max_seconds), finished);
    }

    // For picture links turned down before they become a request. The caller still gets a handle,
    // and the error arrives through run() like other answers, never inside this call.
    HttpRequest refuse(const std::string& url, const std::string& error) {
        if (tape_ == Tape::Play) return from_tape(url, true, defaults);
        auto job = std::make_unique<Job>();
        job->state = std::make_shared<HttpRequest::State>();
        job->url = url;
        job->result.url = url;
        job->result.error = error;
        job->image = true;
        // Refusals take a place in the record too; without it the later requests of a replay would
        // get the wrong answers.
        note_request(*job);
        HttpRequest handle(job->state);
        ++in_flight_;
        Log::warning(str("http: ", error));
        refused_.push_back(std::move(job));
        return handle;
    }

    HttpRequest submit(const std::string& url, const HttpLimits& limits, bool image) {
        // Comes before the address and online checks, so a replay depends on neither this
        // machine's network nor its files.
        if (tape_ == Tape::Play) return from_tape(url, image, limits);
        auto job = std::make_unique<Job>();
        job->state = std::make_shared<HttpRequest::State>();
        job->url = url;
        job->limits = limits;
        job->image = image;
        job->result.url = url;
        // Noted before the checks below, so a refused request also has its place in the order.
        note_request(*job);
        HttpRequest handle(job->state);
        ++in_flight_;
        std::string why = Http::check_url(url);
        // Files and servers on this machine stay reachable while offline.
        if (why.empty() && !online() && !Http::is_local_url(url)) why = "offline";
        if (!why.empty()) {
            job->result.error = url + ": " + why;
            Log::warning(str("http: ", job->result.error));
            refused_.push_back(std::move(job));
            return handle;
        }
        job->scheme = parse(url).scheme;
        job->keep_bytes = tape_ == Tape::Record;
        // Counts transfers handed on; refused and replayed requests are left out.
        ++fetches_;
#ifdef __EMSCRIPTEN__
        start_in_browser(std::move(job));
#else
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        // Must come before the wakeup, since multi_ is null until the worker has been started.
        ensure_worker();
        // The worker may be asleep in its poll for up to 200 ms; this makes it take the new job
        // right away.
        curl_multi_wakeup(multi_);
#endif
        return handle;
    }

#ifdef __EMSCRIPTEN__
    // The page's side of a transfer (see sp_fetch_start), by the numbers it was started with.
    static HttpClient* by_serial(int serial) {
        auto it = browser_clients().find(serial);
        return it == browser_clients().end() ? nullptr : it->second;
    }
    // The page writes the body straight into the returned memory, which stays valid until body is
    // next changed. Null for an unknown id or a negative length.
    char* body_buffer(int id, int len) {
        auto it = fetching_.find(id);
        if (it == fetching_.end() || len < 0) return nullptr;
        it->second->body.assign(size_t(len), '\0');
        return it->second->body.data();
    }
    char* error_buffer(int id, int len) {
        auto it = fetching_.find(id);
        if (it == fetching_.end() || len <= 0) return nullptr;
        it->second->error.assign(size_t(len), '\0');
        return it->second->error.data();
    }
    // Ends a transfer after the page has filled the buffers. An unknown id is ignored, and the job
    // is removed first, so a second call for the same id has no effect.
    void landed(int id, int status, int failure) {
        auto it = fetching_.find(id);
        if (it == fetching_.end()) return;
        std::unique_ptr<Job> j = std::move(it->second);
        fetching_.erase(it);
        j->status = status;
        j->failure = failure;
        // The buffer includes the terminator; cutting at the first zero byte leaves just the text.
        j->error.resize(std::strlen(j->error.c_str()));
        finish_browser(*j);
        std::lock_guard<std::mutex> lock(mutex_);
        completed_.push_back(std::move(j));
    }
#endif

    bool online() {
        if (forced_) return *forced_;
        return probe_interfaces();
    }

    // Recording: a place for the request's answer, in the order the run asked.
    void note_request(Job& j) {
        // The placeholder says "no answer" and carries a frame that is practically never reached.
        // It stays as it is unless run() delivers the request while recording.
        if (tape_ != Tape::Record) return;
        j.seq = records_.size();
        HttpRecord r;
        r.url = record_key(j.url);
        r.image = j.image;
        r.frame = kNeverAnswered;
        r.error = j.url + ": no answer before the recording ended";
        records_.push_back(std::move(r));
    }

    // The answer the records give a request; nothing is read or sent. The run asks in the
    // same order as the recorded one did, so the n-th request gets the n-th record, whatever
    // address the replay's settings name now.
    HttpRequest from_tape(const std::string& url, bool image, const HttpLimits& limits) {
        // The whole answer, a decoded picture included, is prepared here on the main thread, but
        // the handle stays unfinished until run() reaches the due frame.
        auto job = std::make_unique<Job>();
        job->state = std::make_shared<HttpRequest::State>();
        job->url = url;
        job->image = image;
        job->result.url = url;
        HttpRequest handle(job->state);
        ++in_flight_;
        // A request without a matching record keeps 0, so its error is delivered in the next Input
        // phase.
        uint64_t due = 0;
        HttpRecord* rec = next_unused_ < records_.size() ? &records_[next_unused_] : nullptr;
        // Advances on a mismatch as well, which keeps the n-th request paired with the n-th
        // record.
        ++next_unused_;
        HttpResult& r = job->result;
        if (!rec || rec->image != image) {
            r.error = url + ": not in the replay's recorded documents";
        } else {
            due = rec->frame;
            if (!rec->error.empty()) {
                // Given back word for word, so it names the address the recorded run used.
                r.error = rec->error;
            } else if (rec->bytes.size() > limits.max_bytes) {
                r.error = url + ": the answer is larger than the limit of " +
                          limit_text(limits.max_bytes);
            } else if (image) {
                auto bmp = std::make_shared<Bitmap>();
                std::string why;
                if (decode_bitmap(rec->bytes.data(), rec->bytes.size(), limits.max_pixels, *bmp,
                                  why))
                    r.image = std::move(bmp);
                else
                    r.error = url + ": " + why;
            } else {
                // A record is used for one request, so its bytes can be moved out instead of
                // copied.
                r.body = std::move(rec->bytes);
            }
        }
        waiting_.emplace_back(due, std::move(job));
        return handle;
    }

    // Off sends requests, Record sends them and stores the answers, Play answers from records_ and
    // sends nothing.
    enum class Tape { Off, Record, Play };
    Tape tape_ = Tape::Off;
    // Indexed by the order of the requests. In Record, a Job's seq is its index here.
    std::vector<HttpRecord> records_;
    size_t next_unused_ = 0;  // play: the record the next request gets
    // A request still in flight when the recording ends is never answered in the replay either.
    static constexpr uint64_t kNeverAnswered = 1000000000;
    std::vector<bool> online_answers_;  // record: as given; play: to give
    size_t next_online_ = 0;
    int fetches_ = 0;
    // Empty means the interfaces are probed at each question.
    std::optional<bool> forced_;
    HttpLimits defaults;
    // Raised when a request is made, refusals and replays included, and lowered when run()
    // delivers it. Main thread only.
    int in_flight_ = 0;

private:
#ifdef __EMSCRIPTEN__
    // The codes sp_fetch_start lands with.
    enum BrowserFetch{Fine = 0, TimedOut = 1, TooLarge = 2, Failed = 3};

    void start_in_browser(std::unique_ptr<Job> job) {
        if (job->scheme == "file") {
            // The content folder is packed into the page's memory: read at once.
            read_local_file(*job);
            if (job->result.ok())
                take_body(*job);
            else
                job->body.clear();
            std::lock_guard<std::mutex> lock(mutex_);
            completed_.push_back(std::move(job));
            return;
        }
        // The page gets this number rather than a pointer, so a late or repeated call with it can
        // be recognised and ignored.
        const int id = ++last_fetch_;
        Job& j = *job;
        // Stored before the fetch starts, so the callbacks can find it. The reference j stays
        // valid because moving the unique_ptr does not move the Job.
        fetching_[id] = std::move(job);
        sp_fetch_start(serial_, id, j.url.c_str(),
                       double(std::max(0.001f, j.limits.timeout_seconds)) * 1000.0,
                       double(j.limits.max_bytes));
    }
    // Turns the page's code into a result. The code is examined before the HTTP status, since a
    // transfer that was cut short can still have a status of 200.
    void finish_browser(Job& j) {
        HttpResult& r = j.result;
        r.status = j.status;
        if (j.failure == TooLarge) {
            r.error = j.url + ": the answer is larger than the limit of " +
                      limit_text(j.limits.max_bytes);
        } else if (j.failure == TimedOut) {
            r.error = j.url + ": no complete answer within " +
                      std::to_string(int(j.limits.timeout_seconds * 1000)) + " ms";
        } else if (j.failure != Fine) {
            r.error =
                j.url + ": " + (j.error.empty() ? std::string("the transfer failed") : j.error);
        } else if (j.status >= 400) {
            r.error = j.url + ": the server answered HTTP " + std::to_string(j.status);
        }
        // A failed transfer keeps no body, and a picture is not decoded.
        if (!r.ok()) {
            j.body.clear();
            return;
        }
        take_body(j);
    }
    static std::map<int, HttpClient*>& browser_clients() {
        // The page calls back with plain numbers; this is how they find their client again.
        static std::map<int, HttpClient*> clients;
        return clients;
    }
    // Numbers are not reused, so a fetch started for a destroyed client cannot reach a newer one.
    static int next_serial() {
        static int serial = 0;
        return ++serial;
    }
    // Registers the client as part of its construction, so the number can be found before any
    // fetch is started with it.
    const int serial_ = [this] {
        int s = next_serial();
        browser_clients()[s] = this;
        return s;
    }();
    int last_fetch_ = 0;
    std::map<int, std::unique_ptr<Job>> fetching_;
#else
    // Called on the main thread; the worker starts with the first transfer. multi_ is created
    // before the thread, which uses it from its first pass on.
    void ensure_worker() {
        if (worker_.joinable()) return;
        multi_ = curl_multi_init();
        worker_ = std::thread([this] { loop(); });
    }

    // Can be called more than once, or on a job that never had a handle, because easy is reset to
    // null.
    static void cleanup(Job& j) {
        if (j.easy) curl_easy_cleanup(j.easy);
        j.easy = nullptr;
    }

    // Runs on the worker. curl keeps its own copy of the address, but holds plain pointers to the
    // Job and its errbuf, so both must outlive the handle.
    void setup(Job& j) {
        CURL* e = curl_easy_init();
        j.easy = e;
        curl_easy_setopt(e, CURLOPT_URL, j.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &j);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, j.errbuf);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &on_data);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &j);
        // Keeps curl from using signals for its timeouts; they would act on the whole process, not
        // just this thread.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // curl takes 0 as "no timeout", so zero or negative limits are raised to 0.001 s, which is
        // 1 ms.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                         long(std::max(0.001f, j.limits.timeout_seconds) * 1000.0f));
        // Stops a transfer whose announced size is over the limit before its body is read; on_data
        // handles sizes that are not announced.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(j.limits.max_bytes));
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, j.scheme.c_str());
        // Redirects may only lead to certificate-checked addresses.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 requires the certificate to name the host asked for, in addition to being
        // signed by a trusted issuer.
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "strikepoint/1.0");
    }

    // Runs on the worker, also for local files, which have no curl handle and keep status 0.
    void finish(Job& j, CURLcode code) {
        HttpResult& r = j.result;
        long status = 0;
        if (j.easy) curl_easy_getinfo(j.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = int(status);
        // The status had to be read before this frees the handle. errbuf is part of the Job and
        // can still be read below.
        cleanup(j);
        // Tested first because an abort by on_data reaches this point as a general write error,
        // which would give a misleading message.
        if (j.too_large || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = j.url + ": the answer is larger than the limit of " +
                      limit_text(j.limits.max_bytes);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            // The limit is shown in milliseconds: 2.5 seconds reads as 2500 ms.
            r.error = j.url + ": no complete answer within " +
                      std::to_string(int(j.limits.timeout_seconds * 1000)) + " ms";
        } else if (code != CURLE_OK) {
            // errbuf usually has more detail than the fixed text for the code, but curl may leave
            // it empty.
            r.error =
                j.url + ": " + (j.errbuf[0] ? std::string(j.errbuf) : curl_easy_strerror(code));
        } else if (status >= 400) {
            r.error = j.url + ": the server answered HTTP " + std::to_string(status);
        }
        // Called after errors too: a text answer such as an HTTP 404 page keeps its body beside
        // the error, while a picture is then not decoded.
        take_body(j);
    }
#endif

    // The body as the request asked for it: text, or a decoded picture.
    static void take_body(Job& j) {
        HttpResult& r = j.result;
        // Copied before decoding because body is cleared at the end. Bytes that turn out not to be
        // a picture are kept as well.
        if (j.keep_bytes && j.image) j.bytes = j.body;
        // On the desktop this decoding happens on the worker, so a large picture does not hold up
        // a frame. A picture that cannot be decoded turns the result into an error.
        if (r.ok() && j.image) {
            auto bmp = std::make_shared<Bitmap>();
            std::string why;
            if (decode_bitmap(j.body.data(), j.body.size(), j.limits.max_pixels, *bmp, why))
                r.image = std::move(bmp);
            else
                r.error = j.url + ": " + why;
        }
        if (!j.image) r.body = std::move(j.body);
        j.body.clear();
    }

#ifndef __EMSCRIPTEN__
    // The worker's life: take new jobs, let curl advance, hand back what finished, then sleep
    // until there is something to do. Jobs in active belong to this thread alone.
    void loop() {
        std::vector<std::unique_ptr<Job>> active;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (quit_) break;
                while (!incoming_.empty()) {
                    auto j = std::move(incoming_.front());
                    incoming_.pop_front();
                    if (j->scheme == "file") {
                        // Files are read directly without a curl handle, so they never enter
                        // active.
                        read_local_file(*j);
                        if (j->result.ok())
                            finish(*j, CURLE_OK);
                        else
                            j->body.clear();
                        completed_.push_back(std::move(j));
                        landed_.notify_all();
                        continue;
                    }
                    setup(*j);
                    // curl holds the easy handle, not the Job's place in a list, so the Job can be
                    // moved into active afterwards.
                    curl_multi_add_handle(multi_, j->easy);
                    active.push_back(std::move(j));
                }
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                // The handle and code are copied first, because removing the handle makes the
                // message m invalid.
                CURL* e = m->easy_handle;
                CURLcode code = m->data.result;
                curl_multi_remove_handle(multi_, e);
                auto it = std::find_if(active.begin(), active.end(),
                                       [e](auto& j) { return j->easy == e; });
                if (it == active.end()) continue;
                std::unique_ptr<Job> j = std::move(*it);
                active.erase(it);
                // Done before taking the lock, so decoding a picture does not block the main
                // thread in submit() or run().
                finish(*j, code);
                std::lock_guard<std::mutex> lock(mutex_);
                completed_.push_back(std::move(j));
                landed_.notify_all();
            }
            // Sleeps until a transfer has activity, curl_multi_wakeup is called, or 200 ms have
            // passed.
            curl_multi_poll(multi_, nullptr, 0, 200, nullptr);
        }
        // Transfers still running at shutdown are dropped without an answer. Each handle leaves
        // multi_ before it is freed, and the destructor frees multi_ after the join.
        for (auto& j : active) {
            curl_multi_remove_handle(multi_, j->easy);
            cleanup(*j);
        }
    }
#endif

    // Guards incoming_, completed_ and, on the desktop, quit_. The remaining request queues and
    // the recording state belong to the main thread.
    std::mutex mutex_;
    // Signalled when the worker adds to completed_; settle() waits on it.
    std::condition_variable landed_;
    std::deque<std::unique_ptr<Job>> incoming_, completed_;
    std::vector<std::unique_ptr<Job>> refused_;  // main thread only
    // Play: answers from the records, each with the frame it is delivered in (main thread only).
    std::vector<std::pair<uint64_t, std::unique_ptr<Job>>> waiting_;
#ifndef __EMSCRIPTEN__
    bool quit_ = false;
    // Driven by the worker. Other threads may call only curl_multi_wakeup on it while the worker
    // runs.
    CURLM* multi_ = nullptr;
    std::thread worker_;
#endif
};

// The answers a recording keeps at most (the game asks at launch and at a few pages).
constexpr size_t kMaxOnlineAnswers = 100000;

HttpClient& client() {
    return Engine::current().subsystem<HttpClient>();
}

}  // namespace

#ifdef __EMSCRIPTEN__
// Called by the page (sp_fetch_start) on the main thread, between frames.
extern "C" {
// Null when the client has gone or does not know the id; the page then skips the copy.
EMSCRIPTEN_KEEPALIVE char* sp_http_body(int client, int id, int len) {
    HttpClient* c = HttpClient::by_serial(client);
    return c ? c->body_buffer(id, len) : nullptr;
}
EMSCRIPTEN_KEEPALIVE char* sp_http_error(int client, int id, int len) {
    HttpClient* c = HttpClient::by_serial(client);
    return c ? c->error_buffer(id, len) : nullptr;
}
EMSCRIPTEN_KEEPALIVE void sp_http_landed(int client, int id, int status, int code) {
    if (HttpClient* c = HttpClient::by_serial(client)) c->landed(id, status, code);
}
}
#endif

namespace {

// Lets HttpRequest::result() return a reference even when there is no answer yet.
const HttpResult& empty_result() {
    static const HttpResult r;
    return r;
}

}  // namespace

// A handle without a state is never done.
bool HttpRequest::done() const {
    return state_ && state_->done;
}
const HttpResult& HttpRequest::result() const {
    return done() ? state_->result : empty_result();
}
// Before the answer is there, fn is kept and run() calls it; afterwards it is called at once,
// inside this call. On a handle without a state fn is dropped.
void HttpRequest::then(std::function<void(const HttpResult&)> fn) const {
    if (!state_ || !fn) return;
    if (state_->done)
        fn(state_->result);
    else
        state_->callbacks.push_back(std::move(fn));
}
// The coroutine goes on once ready returns true. The lambda holds the state itself, so the handle
// may go away meanwhile. A handle without a state counts as ready, unlike in done(), or the
// coroutine would wait for ever.
void HttpRequest::await_suspend(Routine::Handle h) const {
    auto s = state_;
    h.promise().ready = [s] { return !s || s->done; };
}

HttpRequest Http::get_text(const std::string& url) {
    return get_text(url, default_limits());
}
HttpRequest Http::get_text(const std::string& url, const HttpLimits& limits) {
    return client().submit(url, limits, false);
}
HttpRequest Http::get_image(const std::string& url) {
    return get_image(url, default_limits());
}
HttpRequest Http::get_image(const std::string& url, const HttpLimits& limits) {
    return client().submit(url, limits, true);
}
// Returns the reason a link is refused, or an empty string when it may be followed. Links other
// than file addresses need only pass check_url, whichever document names them.
std::string Http::check_linked_url(const std::string& document_url, const std::string& url) {
    if (std::string why = check_url(url); !why.empty()) return why;
    if (parse(url).scheme != "file") return {};
    if (parse(document_url).scheme != "file")
        return "a document from the network may not name a local file";
    // Only the game's own content, wherever the link's dots and links lead.
    std::error_code ec;
    // Both paths have dots and symbolic links resolved before they are compared, so neither can
    // hide where a link ends.
    auto root = std::filesystem::weakly_canonical(Application::content_dir(), ec);
    auto path = std::filesystem::weakly_canonical(file_url_path(url), ec);
    if (ec || file_url_path(url).empty()) return "not a file on this machine";
    // The relative path starts with ".." when the target is outside: from /game/content to
    // /game/save/a.png it is ../save/a.png and is refused, while /game/content/img/a.png gives
    // img/a.png and passes.
    auto rel = path.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..")
        return "only files under the content folder may be named";
    return {};
}
// Refused links also go through the client, so they get a handle and a place in a recording like
// the pictures that are fetched.
HttpRequest Http::get_linked_image(const std::string& document_url, const std::string& link) {
    std::string url = resolve(document_url, link);
    // A replay looks nothing up on this machine, not even where a link leads.
    if (playing_back()) return client().from_tape(url.empty() ? link : url, true, default_limits());
    if (url.empty()) return client().refuse(link, "'" + link + "': not a valid picture address");
    if (std::string why = check_linked_url(document_url, url); !why.empty())
        return client().refuse(url, url + ": " + why);
    return get_image(url);
}
bool Http::is_online() {
    auto& c = client();
    // Gives the recorded answers in their order and false once they run out. The index moves on
    // only when an answer was there.
    if (c.tape_ == HttpClient::Tape::Play)
        return c.next_online_ < c.online_answers_.size() && c.online_answers_[c.next_online_++];
    const bool online = c.online();
    // Past the limit callers still get the true state; it is just no longer stored, so a replay
    // answers false from there on.
    if (c.tape_ == HttpClient::Tape::Record && c.online_answers_.size() < kMaxOnlineAnswers)
        c.online_answers_.push_back(online);
    return online;
}
// An empty value goes back to probing the interfaces.
void Http::force_online(std::optional<bool> forced) {
    client().forced_ = forced;
}
// A reference to the client's own limits: changes apply to later requests made without limits,
// while a transfer already submitted has its own copy.
HttpLimits& Http::default_limits() {
    return client().defaults;
}
int Http::pending() {
    return client().in_flight_;
}
bool Http::settle(double max_seconds) {
    return client().settle(max_seconds);
}
// Starts from empty lists, dropping an earlier recording.
void Http::start_recording() {
    auto& c = client();
    c.tape_ = HttpClient::Tape::Record;
    c.records_.clear();
    c.online_answers_.clear();
}
// Refers to the live list: it grows with new requests, answers are filled in at delivery, and
// stop_recording_and_playback empties it, so copy it before stopping.
const std::vector<HttpRecord>& Http::recorded() {
    return client().records_;
}
const std::vector<bool>& Http::recorded_online() {
    return client().online_answers_;
}
// Takes over both lists and starts each from its beginning. Call it before the first request of
// the replayed run, since answers are matched by order.
void Http::play_back(std::vector<HttpRecord> records, std::vector<bool> online) {
    auto& c = client();
    c.tape_ = HttpClient::Tape::Play;
    c.records_ = std::move(records);
    c.next_unused_ = 0;
    c.online_answers_ = std::move(online);
    c.next_online_ = 0;
}
bool Http::playing_back() {
    return client().tape_ == HttpClient::Tape::Play;
}
void Http::stop_recording_and_playback() {
    auto& c = client();
    c.tape_ = HttpClient::Tape::Off;
    c.records_.clear();
    c.next_unused_ = 0;
    c.online_answers_.clear();
    c.next_online_ = 0;
}
int Http::fetches() {
    return client().fetches_;
}

// Returns an empty string for an allowed address, otherwise the reason in words for the user.
// Plain http is let through for loopback hosts, where the data does not leave the machine.
std::string Http::check_url(const std::string& url) {
    ParsedUrl p = parse(url);
    if (!p.error.empty()) return p.error;
    if (p.scheme == "https" || p.scheme == "file") return {};
    if (p.scheme == "http") {
        if (is_loopback_host(p.host)) return {};
        return "plain http is only allowed to this machine; use https";
    }
    return "scheme '" + p.scheme + "' is not supported (https, file, or http to this machine)";
}

// Whether an address can be answered without a network, which submit() uses while offline. An
// address that does not parse is not local.
bool Http::is_local_url(const std::string& url) {
    ParsedUrl p = parse(url);
    if (!p.error.empty()) return false;
    return p.scheme == "file" || (p.scheme == "http" && is_loopback_host(p.host)) ||
           (p.scheme == "https" && is_loopback_host(p.host));
}

// Combines a link with the address of the document it stands in. An empty result means one of them
// does not parse.
std::string Http::resolve(const std::string& base, const std::string& ref) {
#ifdef __EMSCRIPTEN__
    return browser_url(ref, base, BrowserUrlPart::Resolved);
#else
    CURLU* u = curl_url();
    if (!u) return {};
    std::string out;
    if (curl_url_set(u, CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, ref.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* full = nullptr;
        if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK && full) {
            out = full;
            curl_free(full);
        }
    }
    curl_url_cleanup(u);
    return out;
#endif
}

}  // namespace eng
