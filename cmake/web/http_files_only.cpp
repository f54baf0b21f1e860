// The browser build's HTTP client until the page's own fetch backend takes its place: the game's
// files (file:// under the packed content) are read from the page's file system and delivered at
// the next frame, as the desktop client delivers them; every network address fails with a clear
// error, as it would offline. Recording and playback behave as on the desktop.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/net/http.h"

namespace eng {

// Answers requests by turning each into a Job that waits in a queue until the Input phase of a
// frame. The Job and the caller's HttpRequest handle share one State: run() moves the result into
// it, marks it done and then calls the callbacks, while the handle only reads it or adds
// callbacks. Failed requests take the same path, so callers see errors and successes alike. While
// recording, a request reserves its record when it is made and fills it on delivery. Playback
// hands the records out in request order, so the game must ask in the same order as it did when
// recorded.
struct HttpRequest::State {
    bool done = false;
    HttpResult result;
    std::vector<std::function<void(const HttpResult&)>> callbacks;
};

namespace {

std::string lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // above 0x7f may be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// When error is set the other fields may be empty or half filled, so callers check it first.
struct ParsedUrl {
    std::string scheme, host, path;
    std::string error;
};

// Splits an address into lower-case scheme, bare host and path. A host part of "me@Box:80" comes
// out as "box", and the path keeps its query and fragment for the caller to cut.
ParsedUrl parse(const std::string& url) {
    ParsedUrl p;
    if (url.empty()) {
        p.error = "the address is empty";
        return p;
    }
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) {
            p.error = "the address contains control characters";
            return p;
        }
    auto sep = url.find("://");
    if (sep == std::string::npos || sep == 0) {
        p.error = "not a valid address (no scheme)";
        return p;
    }
    p.scheme = lower(url.substr(0, sep));
    std::string rest = url.substr(sep + 3);
    auto slash = rest.find('/');
    p.host = lower(rest.substr(0, slash));
    // User details go before the port is looked for, as they may hold a colon themselves:
    // "me:x@box:80" cut at its first colon would leave "me".
    if (auto at = p.host.rfind('@'); at != std::string::npos) p.host = p.host.substr(at + 1);
    // A bracketed IPv6 host is left whole, since the colons inside it do not mark a port.
    if (!p.host.empty() && p.host.front() != '[')
        if (auto colon = p.host.find(':'); colon != std::string::npos) p.host.resize(colon);
    p.path = slash == std::string::npos ? "/" : rest.substr(slash);
    // Only file addresses may leave the host empty.
    if (p.scheme != "file" && p.host.empty()) p.error = "not a valid address (no host)";
    return p;
}

// Expects a host as parse() leaves it, in lower case and without user details. The digits-and-dots
// test keeps out names that merely begin like a loopback address, such as "127.box".
bool is_loopback_host(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    return host.rfind("127.", 0) == 0 && host.find_first_not_of("0123456789.") == std::string::npos;
}

// Decodes in one pass: "%41" becomes "A", while "%2541" becomes "%41" and is not decoded again. A
// percent sign without two hex digits after it is kept as it stands.
std::string percent_decoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit((unsigned char)s[i + 1]) &&
            std::isxdigit((unsigned char)s[i + 2])) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Returns an empty string for anything but a file address on this machine. The query and fragment
// are cut before decoding, so an encoded question mark stays part of the file name.
std::string file_url_path(const std::string& url) {
    ParsedUrl p = parse(url);
    if (!p.error.empty() || p.scheme != "file") return {};
    if (!p.host.empty() && p.host != "localhost") return {};
    std::string path = p.path.substr(0, p.path.find_first_of("?#"));
    return percent_decoded(path);
}

// Replaces the content folder's location with a fixed prefix, so a recording does not depend on
// where that folder lies: a.json directly inside it is noted as "content:/a.json".
std::string record_key(const std::string& url) {
    const std::string root = "file://" + Application::content_dir() + "/";
    if (url.rfind(root, 0) == 0) return "content:/" + url.substr(root.size());
    return url;
}

constexpr size_t kMaxOnlineAnswers = 100000;

struct Job {
    std::shared_ptr<HttpRequest::State> state;
    std::string url;
    bool image = false;
    // Index of this request's entry in records_, meaningful only while recording.
    size_t seq = 0;
    // First frame at which the answer may be delivered; 0 means the next Input phase.
    uint64_t due = 0;
    // The encoded picture, kept only while recording, because the result holds just the decoded
    // bitmap.
    std::string bytes;
    HttpResult result;
};

class HttpClient : public Subsystem {
public:
    // Works in two passes: due jobs are first taken out of waiting_, then delivered. A callback
    // may make a new request, which appends to waiting_ and would invalidate the iterators of the
    // first loop. Such a request waits for the next Input phase.
    void run(Phase p, float) override {
        if (p != Phase::Input) return;
        const uint64_t frame = Engine::current().clock().frame;
        std::vector<std::unique_ptr<Job>> done;
        for (auto it = waiting_.begin(); it != waiting_.end();)
            if ((*it)->due <= frame) {
                done.push_back(std::move(*it));
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        for (auto& j : done) {
            // Lowered before the callbacks run, so pending() called from one no longer counts its
            // own request but still counts the later ones of this batch.
            --in_flight_;
            // The record is filled before the result is moved into the shared state below, which
            // would leave the body empty.
            if (tape_ == Tape::Record && j->seq < records_.size())
                records_[j->seq] = {record_key(j->url), j->image, frame, j->result.error,
                                    j->image ? std::move(j->bytes) : j->result.body};
            auto s = j->state;
            s->result = std::move(j->result);
            // Set before the callbacks, so a then() made inside one runs at once and is not added
            // to a list that has already been taken.
            s->done = true;
            // Moved to a local so that the callbacks are destroyed after this delivery; one that
            // captured its own handle would otherwise keep the State alive.
            auto cbs = std::move(s->callbacks);
            s->callbacks.clear();
            for (auto& fn : cbs) fn(s->result);
        }
    }

    HttpRequest queue(std::unique_ptr<Job> job) {
        // The handle copies the state pointer before the job is moved into the queue.
        HttpRequest handle(job->state);
        ++in_flight_;
        waiting_.push_back(std::move(job));
        return handle;
    }

    std::unique_ptr<Job> make(const std::string& url, bool image) {
        auto job = std::make_unique<Job>();
        job->state = std::make_shared<HttpRequest::State>();
        job->url = url;
        job->image = image;
        job->result.url = url;
        return job;
    }

    // Fails a picture request without trying it. It still takes a record and goes through the
    // queue, so playback stays in step and the caller gets the error at the next Input phase.
    HttpRequest refuse(const std::string& url, const std::string& error) {
        if (tape_ == Tape::Play) return from_tape(url, true, defaults);
        auto job = make(url, true);
        job->result.error = error;
        note_request(*job);
        Log::warning(str("http: ", error));
        return queue(std::move(job));
    }

    // The file is read and decoded here, during the call; only the delivery is delayed. Each
    // failure puts its text in the result's error and is queued like an answer.
    HttpRequest submit(const std::string& url, const HttpLimits& limits, bool image) {
        if (tape_ == Tape::Play) return from_tape(url, image, limits);
        auto job = make(url, image);
        note_request(*job);
        HttpResult& r = job->result;
        std::string why = Http::check_url(url);
        if (why.empty() && parse(url).scheme != "file")
            why = "the network is not reachable from this build";
        if (!why.empty()) {
            r.error = url + ": " + why;
            Log::warning(str("http: ", r.error));
            return queue(std::move(job));
        }
        // Counts only requests that get as far as a file, not refused or played-back ones.
        ++fetches_;
        std::string path = file_url_path(url), body, err;
        // "%00" decodes to a zero byte, at which a C file call would end the path early and open
        // another name.
        if (path.empty() || path.find('\0') != std::string::npos) {
            r.error = url + ": not a file on this machine";
        } else if (!read_regular_file(path, limits.max_bytes, body, err)) {
            r.error = url + ": " + err;
        } else if (image) {
            // Copied before decoding, so that playback can decode the same bytes again.
            if (tape_ == Tape::Record) job->bytes = body;
            auto bmp = std::make_shared<Bitmap>();
            if (decode_bitmap(body.data(), body.size(), limits.max_pixels, *bmp, err))
                r.image = std::move(bmp);
            else
                r.error = url + ": " + err;
        } else {
            r.body = std::move(body);
        }
        // Delivered at the next frame's input phase, as a finished transfer is.
        job->due = 0;
        return queue(std::move(job));
    }

    // Reserves the record at request time, which keeps records in the order of asking even if
    // answers come in another order. It starts out as an unanswered request and is overwritten on
    // delivery.
    void note_request(Job& j) {
        if (tape_ != Tape::Record) return;
        j.seq = records_.size();
        HttpRecord r;
        r.url = record_key(j.url);
        r.image = j.image;
        r.frame = kNeverAnswered;
        r.error = j.url + ": no answer before the recording ended";
        records_.push_back(std::move(r));
    }

    // The nth request gets the nth record. Only the kind, picture or text, is compared, not the
    // address.
    HttpRequest from_tape(const std::string& url, bool image, const HttpLimits& limits) {
        auto job = make(url, image);
        HttpRecord* rec = next_unused_ < records_.size() ? &records_[next_unused_] : nullptr;
        // Advances even when the record is missing or of the other kind, so later requests keep
        // their places.
        ++next_unused_;
        HttpResult& r = job->result;
        if (!rec || rec->image != image) {
            r.error = url + ": not in the replay's recorded documents";
        } else {
            // Delivered at the frame the recording noted, or at the next Input phase if that frame
            // has passed.
            job->due = rec->frame;
            if (!rec->error.empty()) {
                r.error = rec->error;
            } else if (rec->bytes.size() > limits.max_bytes) {
                r.error = url + ": the answer is larger than the limit of " +
                          byte_size_text(limits.max_bytes);
            } else if (image) {
                auto bmp = std::make_shared<Bitmap>();
                std::string why;
                if (decode_bitmap(rec->bytes.data(), rec->bytes.size(), limits.max_pixels, *bmp,
                                  why))
                    r.image = std::move(bmp);
                else
                    r.error = url + ": " + why;
            } else {
                // Moved out, as each record is used once per playback.
                r.body = std::move(rec->bytes);
            }
        }
        return queue(std::move(job));
    }

    enum class Tape { Off, Record, Play };
    Tape tape_ = Tape::Off;
    std::vector<HttpRecord> records_;
    size_t next_unused_ = 0;
    // A frame no session reaches: at 60 frames a second it is about 193 days away.
    static constexpr uint64_t kNeverAnswered = 1000000000;
    std::vector<bool> online_answers_;
    size_t next_online_ = 0;
    int fetches_ = 0;
    // Empty means not forced, and is_online() then answers false.
    std::optional<bool> forced_;
    HttpLimits defaults;
    int in_flight_ = 0;

private:
    std::vector<std::unique_ptr<Job>> waiting_;
};

HttpClient& client() {
    return Engine::current().subsystem<HttpClient>();
}

const HttpResult& empty_result() {
    static const HttpResult r;
    return r;
}

}  // namespace

bool HttpRequest::done() const {
    return state_ && state_->done;
}
const HttpResult& HttpRequest::result() const {
    return done() ? state_->result : empty_result();
}
// Runs fn at once, inside this call, if the answer is already there; otherwise it runs on
// delivery, after those added earlier. A handle without a state drops fn.
void HttpRequest::then(std::function<void(const HttpResult&)> fn) const {
    if (!state_ || !fn) return;
    if (state_->done)
        fn(state_->result);
    else
        state_->callbacks.push_back(std::move(fn));
}
void HttpRequest::await_suspend(Routine::Handle h) const {
    auto s = state_;
    // Captures the shared state and not the handle, so the state lives until the routine resumes.
    // A handle without a state counts as ready, as waiting on it would not end.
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
// Returns an empty string when the link is allowed, otherwise the reason. Links that are not files
// need only pass check_url; a file link also needs a document that is itself a file and a path
// under the content folder.
std::string Http::check_linked_url(const std::string& document_url, const std::string& url) {
    if (std::string why = check_url(url); !why.empty()) return why;
    if (parse(url).scheme != "file") return {};
    if (parse(document_url).scheme != "file")
        return "a document from the network may not name a local file";
    // The closing slash keeps out a sibling folder whose name merely begins with the content
    // folder's.
    std::string root = Application::content_dir() + "/";
    // Already percent-decoded, so dots written as "%2e" are seen by the segment test below.
    std::string path = file_url_path(url);
    if (path.empty()) return "not a file on this machine";
    // The content folder here has no links: its paths are plain, and no dot segment is let out.
    if (path.rfind(root, 0) != 0 || path.find("/../") != std::string::npos ||
        path.find("/./") != std::string::npos)
        return "only files under the content folder may be named";
    return {};
}
HttpRequest Http::get_linked_image(const std::string& document_url, const std::string& link) {
    std::string url = resolve(document_url, link);
    // Comes before the checks because refused links were recorded too; refusing again here would
    // leave their records unused and shift every later answer.
    if (playing_back()) return client().from_tape(url.empty() ? link : url, true, default_limits());
    if (url.empty()) return client().refuse(link, "'" + link + "': not a valid picture address");
    if (std::string why = check_linked_url(document_url, url); !why.empty())
        return client().refuse(url, url + ": " + why);
    return get_image(url);
}
bool Http::is_online() {
    auto& c = client();
    // Gives the recorded answers in order. Once they run out the answer is false and the position
    // stays put.
    if (c.tape_ == HttpClient::Tape::Play)
        return c.next_online_ < c.online_answers_.size() && c.online_answers_[c.next_online_++];
    const bool online = c.forced_.value_or(false);
    // Beyond the cap answers are still given but no longer stored, which bounds the recording's
    // size.
    if (c.tape_ == HttpClient::Tape::Record && c.online_answers_.size() < kMaxOnlineAnswers)
        c.online_answers_.push_back(online);
    return online;
}
void Http::force_online(std::optional<bool> forced) {
    client().forced_ = forced;
}
HttpLimits& Http::default_limits() {
    return client().defaults;
}
int Http::pending() {
    return client().in_flight_;
}
// Does not deliver anything itself: callbacks still wait for the Input phase.
bool Http::settle(double) {
    // Every answer is ready as soon as it is asked for.
    return true;
}
void Http::start_recording() {
    auto& c = client();
    c.tape_ = HttpClient::Tape::Record;
    c.records_.clear();
    c.online_answers_.clear();
}
// Refers to the live list, which starting or stopping clears, so copy it before calling either.
const std::vector<HttpRecord>& Http::recorded() {
    return client().records_;
}
const std::vector<bool>& Http::recorded_online() {
    return client().online_answers_;
}
// Takes over both lists and starts each from its beginning.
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

// Returns an empty string for an allowed address. It judges the form only: https passes here, and
// submit() is what turns it down.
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

bool Http::is_local_url(const std::string& url) {
    ParsedUrl p = parse(url);
    if (!p.error.empty()) return false;
    return p.scheme == "file" ||
           ((p.scheme == "http" || p.scheme == "https") && is_loopback_host(p.host));
}

// Turns a link into a full address, or an empty string if either part is invalid. With a base path
// of "/a/b/doc.json", "../c.png" is joined as "/a/b/../c.png" and becomes "/a/c.png".
std::string Http::resolve(const std::string& base, const std::string& ref) {
    if (ref.find("://") != std::string::npos) return parse(ref).error.empty() ? ref : "";
    ParsedUrl b = parse(base);
    if (!b.error.empty()) return {};
    std::string prefix = b.scheme + "://" + (b.scheme == "file" ? "" : b.host);
    std::string dir = b.path.substr(0, b.path.find_first_of("?#"));
    std::string path =
        !ref.empty() && ref[0] == '/' ? ref : dir.substr(0, dir.rfind('/') + 1) + ref;
    // Dot segments resolved as a browser does.
    std::vector<std::string> parts;
    size_t i = 0;
    // Runs up to and including the end, so a trailing slash yields a last empty segment and is
    // kept: "/a/" stays "/a/", while "/a//b" becomes "/a/b".
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string seg = path.substr(i, j - i);
        if (seg == "..") {
            // Going up from the root is ignored, so "/../x" becomes "/x".
            if (!parts.empty()) parts.pop_back();
        } else if (seg != "." && !(seg.empty() && j < path.size())) {
            parts.push_back(seg);
        }
        i = j + 1;
    }
    std::string out;
    for (auto& s : parts) out += "/" + s;
    return prefix + (out.empty() ? "/" : out);
}

}  // namespace eng
