/*
 * Records the input that reaches a run from outside its frames as frame-stamped events, and plays
 * such a list back through the same injection calls. While recording, pass() appends events and
 * note_frame() appends time steps; recording() and save() turn both into JSON together with the
 * run header and the received documents. load() checks a file into a ReplayFile, start_replay()
 * installs it, and feed_next_frame() has to run before each frame to issue that frame's events and
 * return its step. The modes share one InputLogState per engine, replaced whole on every start and
 * stop.
 */
#include "engine/input/input_log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/input/input_system.h"
#include "engine/input/touch_controls.h"
#include "engine/net/http.h"
#include "engine/prefs/prefs.h"

namespace eng {

namespace {

using nlohmann::json;

// Both modes use this one struct. feed_next_frame() walks `events` with a single index, so they
// must stay in ascending frame order; pass() gets that order by stamping each event from the
// engine clock as it arrives.
struct InputLogState {
    InputLog::Mode mode = InputLog::Mode::Off;
    json header = json::object();
    std::vector<InputEvent> events;
    std::vector<float> steps;  // time step of each recorded frame, from frame 1
    size_t next = 0;           // replay: the next event to apply
    bool feeding = false;      // replay: the calls below come from the log itself
    bool full = false;         // record: the recording reached a replay's bounds and ends there
    // Zero matches no recorded event, since stamps start at 1, so the first event of a recording
    // begins a new count in pass().
    uint64_t frame_of_last = 0;
    size_t in_last_frame = 0;  // record: events of the frame of the last event
};

// Each engine records or replays its own run: nothing of one run's log is seen from another.
std::function<std::string()>& input_log_saver() {
    static PerEngine<std::function<std::string()>> f;
    return f.get();
}

InputLogState& input_log_state() {
    static PerEngine<InputLogState> s;
    return s.get();
}

// Written by recording() and compared for equality in load(), so raising it makes load() refuse
// files that carry the earlier number.
constexpr int kReplayVersion = 1;
// Bounds of a replay: over four hours of frames at 60 a second, more events in a frame than a
// person makes, and the documents of a launch with room to spare; a file past them is refused
// before it is parsed or played. A recording that reaches them ends there, so every recording
// can be replayed.
constexpr size_t kReplayMaxBytes = size_t(64) << 20;
constexpr int kReplayMaxDepth = 32;
constexpr uint64_t kReplayMaxFrames = 1000000;
constexpr size_t kReplayMaxEvents = 2000000;
// The frame of a document the recorded run asked for but never received: past any replay's end.
constexpr uint64_t kReplayNeverAnswered = kReplayMaxFrames + 1;
// Counts are one-based: the 256th event of a frame is accepted, while a 257th ends a recording in
// pass() and makes load() refuse a file.
constexpr size_t kReplayMaxEventsPerFrame = 256;
constexpr size_t kReplayMaxDocuments = 256;
constexpr size_t kReplayMaxDocumentBytes = size_t(4) << 20;
constexpr size_t kReplayMaxUrl = 4096;
constexpr size_t kReplayMaxOnlineAnswers = 100000;

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits them as four 6-bit digits, with '=' for digits that
// have no input byte behind them. "M" (0x4D) gives v = 0x4D0000, digits 19 and 16, hence "TQ==".
// The unsigned char casts matter: a negative char would sign-extend and overwrite the higher bits
// of v.
std::string input_log_base64(const std::string& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t v = uint32_t((unsigned char)in[i]) << 16;
        if (i + 1 < in.size()) v |= uint32_t((unsigned char)in[i + 1]) << 8;
        if (i + 2 < in.size()) v |= uint32_t((unsigned char)in[i + 2]);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < in.size() ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kBase64[v & 63] : '=';
    }
    return out;
}

// Strict inverse of input_log_base64(): the length must be a multiple of four and '=' may stand
// only at the end of the last group. "TQ==" gives a = 19, b = 16, v = 0x4D0000 and the single byte
// 0x4D. Empty input succeeds with empty output. After a false return `out` may hold the bytes
// decoded so far.
bool input_log_unbase64(const std::string& in, std::string& out) {
    if (in.size() % 4 != 0) return false;
    out.clear();
    out.reserve(in.size() / 4 * 3);
    auto value = [](char c) -> int {
        // strchr also matches the terminating zero of the table, so without the test on `c` a NUL
        // byte in the input would decode as digit 64.
        const char* p = std::strchr(kBase64, c);
        return c && p ? int(p - kBase64) : -1;
    };
    for (size_t i = 0; i < in.size(); i += 4) {
        int a = value(in[i]), b = value(in[i + 1]);
        const bool last = i + 4 == in.size();
        // Padding is recognised in the final group only; anywhere else '=' goes through value(),
        // which gives -1 and fails the decode. A padded digit counts as 0 so that the test for
        // negative digits passes, and the flags then hold back the bytes it would have produced.
        const bool pad2 = last && in[i + 2] == '=' && in[i + 3] == '=';
        const bool pad1 = last && !pad2 && in[i + 3] == '=';
        int c = pad2 ? 0 : value(in[i + 2]), d = pad1 || pad2 ? 0 : value(in[i + 3]);
        if (a < 0 || b < 0 || c < 0 || d < 0) return false;
        uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
        out += char((v >> 16) & 255);
        if (!pad2) out += char((v >> 8) & 255);
        if (!pad1 && !pad2) out += char(v & 255);
    }
    return true;
}

// The documents the run received, as the recording keeps them.
json input_log_documents_json() {
    json list = json::array();
    // The frame is capped at kReplayNeverAnswered, the largest value the reader accepts, so a
    // transfer with a later stamp still loads and still lies past the end of any replay.
    for (const HttpRecord& r : Http::recorded())
        list.push_back({{"url", r.url},
                        {"kind", r.image ? "image" : "text"},
                        {"f", std::min<uint64_t>(r.frame, kReplayNeverAnswered)},
                        {"error", r.error},
                        {"data", input_log_base64(r.bytes)}});
    return {{"online", Http::recorded_online()}, {"transfers", std::move(list)}};
}

// Reads the documents of a recording; false with the field at fault in `why`.
bool input_log_documents_from_json(const json& j, std::vector<HttpRecord>& out,
                                   std::vector<bool>& online, std::string& why) {
    // The `return why = ..., false` form used here and in the event reader assigns the message and
    // then yields false through the comma operator. `out` and `online` are appended to without
    // being cleared, so callers pass empty vectors and discard them on failure.
    if (!j.is_object()) return why = "documents: must be an object", false;
    auto on = j.find("online");
    if (on == j.end() || !on->is_array() || on->size() > kReplayMaxOnlineAnswers)
        return why = "documents.online: must be a list of at most " +
                     std::to_string(kReplayMaxOnlineAnswers) + " answers",
               false;
    for (size_t i = 0; i < on->size(); ++i) {
        if (!(*on)[i].is_boolean())
            return why = "documents.online[" + std::to_string(i) + "]: must be true or false",
                   false;
        online.push_back((*on)[i].get<bool>());
    }
    auto list = j.find("transfers");
    if (list == j.end() || !list->is_array() || list->size() > kReplayMaxDocuments)
        return why = "documents.transfers: must be a list of at most " +
                     std::to_string(kReplayMaxDocuments),
               false;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& d = (*list)[i];
        const std::string at = "documents.transfers[" + std::to_string(i) + "].";
        // True when the field exists, is a string and is no longer than `max` bytes. Testing the
        // length through a reference avoids copying an oversized text just to refuse it.
        auto text = [&](const char* key, size_t max) {
            auto it = d.find(key);
            return it != d.end() && it->is_string() &&
                   it->get_ref<const std::string&>().size() <= max;
        };
        // `at` ends in a dot ready for a field name; the dot is cut here because the fault is the
        // entry itself, giving "documents.transfers[2]: must be an object".
        if (!d.is_object()) return why = at.substr(0, at.size() - 1) + ": must be an object", false;
        HttpRecord r;
        if (!text("url", kReplayMaxUrl)) return why = at + "url: must be an address", false;
        r.url = d["url"].get<std::string>();
        if (!text("kind", 8) || (d["kind"] != "text" && d["kind"] != "image"))
            return why = at + "kind: must be \"text\" or \"image\"", false;
        r.image = d["kind"] == "image";
        auto f = d.find("f");
        // One frame more than an event may have is allowed here, because kReplayNeverAnswered is
        // itself a valid stamp for a document.
        if (f == d.end() || !f->is_number_unsigned() || f->get<uint64_t>() > kReplayNeverAnswered)
            return why = at + "f: must be a frame number", false;
        r.frame = f->get<uint64_t>();
        if (!text("error", 4096)) return why = at + "error: must be a short text", false;
        r.error = d["error"].get<std::string>();
        // Base64 grows three bytes into four characters, and the extra 4 covers the last partial
        // group: 4194304 / 3 * 4 + 4 = 5592408 characters, exactly the encoded length of a full 4
        // MiB.
        if (!text("data", kReplayMaxDocumentBytes / 3 * 4 + 4) ||
            !input_log_unbase64(d["data"].get<std::string>(), r.bytes))
            return why = at + "data: must be base64 of at most " +
                         std::to_string(kReplayMaxDocumentBytes >> 20) + " MiB",
                   false;
        out.push_back(std::move(r));
    }
    return true;
}

// These names are the "k" field of the file format, and input_log_kind_from_name() reads them back
// through this same switch. Changing one makes recordings that use the old name fail to load.
const char* input_log_kind_name(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::Key:
            return "key";
        case InputEvent::Kind::PointerDown:
            return "down";
        case InputEvent::Kind::PointerMove:
            return "move";
        case InputEvent::Kind::PointerUp:
            return "up";
        case InputEvent::Kind::Axis:
            return "axis";
        case InputEvent::Kind::AxisRelease:
            return "axis release";
        case InputEvent::Kind::Reset:
            return "reset";
        case InputEvent::Kind::Stick:
            return "stick";
        case InputEvent::Kind::StickClear:
            return "stick clear";
        case InputEvent::Kind::Pad:
            return "pad";
    }
    return "?";
}

bool input_log_kind_from_name(const std::string& s, InputEvent::Kind& out) {
    // Relies on Pad being the last enumerator and on the values running without gaps from 0; a
    // kind added after Pad would be written but not recognised here unless this bound moves with
    // it.
    for (int i = 0; i <= int(InputEvent::Kind::Pad); ++i)
        if (s == input_log_kind_name(InputEvent::Kind(i))) {
            out = InputEvent::Kind(i);
            return true;
        }
    return false;
}

// Writes only the fields the kind uses, so a Reset is just "f" and "k". The reader leaves absent
// "name", "x" and "y" at their InputEvent defaults.
json input_log_event_json(const InputEvent& e) {
    json j = {{"f", e.frame}, {"k", input_log_kind_name(e.kind)}};
    switch (e.kind) {
        case InputEvent::Kind::Key:
            j["key"] = key_name(e.key);
            j["down"] = e.down;
            break;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp:
            j["id"] = e.id;
            j["x"] = e.value.x;
            j["y"] = e.value.y;
            break;
        case InputEvent::Kind::Axis:
            j["name"] = e.name;
            j["x"] = e.value.x;
            break;
        case InputEvent::Kind::AxisRelease:
        case InputEvent::Kind::StickClear:
            j["name"] = e.name;
            break;
        case InputEvent::Kind::Stick:
        case InputEvent::Kind::Pad:
            j["name"] = e.name;
            j["x"] = e.value.x;
            j["y"] = e.value.y;
            break;
        case InputEvent::Kind::Reset:
            break;
    }
    return j;
}

// A finite number of modest size, read as float.
bool input_log_number(const json& j, const char* key, float& out, bool required) {
    // An absent key is a success unless `required`, and leaves `out` untouched. The range is
    // tested on the double, before narrowing to float, and the limit of 1e7 is itself accepted in
    // both signs.
    auto it = j.find(key);
    if (it == j.end()) return !required;
    if (!it->is_number()) return false;
    double d = it->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7) return false;
    out = float(d);
    return true;
}

// Checks one event and fills `e`, which should be freshly constructed because absent optional
// fields are not reset. On failure `why` starts with the field at fault, and load() puts the
// event's index in front of it. Frame order and the number of events per frame are left to load(),
// as they depend on the neighbouring events.
bool input_log_event_from_json(const json& j, InputEvent& e, std::string& why) {
    if (!j.is_object()) return why = "is not an object", false;
    auto f = j.find("f");
    if (f == j.end() || !f->is_number_unsigned() || f->get<uint64_t>() < 1 ||
        f->get<uint64_t>() > kReplayMaxFrames)
        return why = "f: must be a frame number from 1", false;
    e.frame = f->get<uint64_t>();
    auto k = j.find("k");
    if (k == j.end() || !k->is_string() || !input_log_kind_from_name(k->get<std::string>(), e.kind))
        return why = "k: unknown kind", false;
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string() || n->get<std::string>().size() > 256)
            return why = "name: must be a short text", false;
        e.name = n->get<std::string>();
    }
    if (!input_log_number(j, "x", e.value.x, false) || !input_log_number(j, "y", e.value.y, false))
        return why = "x, y: must be numbers within -1e7..1e7", false;
    switch (e.kind) {
        case InputEvent::Kind::Key: {
            auto key = j.find("key");
            auto down = j.find("down");
            // The assignment inside the condition stores the key and tests it at once;
            // key_from_name() gives Key::None for a name it does not know, which counts as a fault
            // here.
            if (key == j.end() || !key->is_string() ||
                (e.key = key_from_name(key->get<std::string>())) == Key::None)
                return why = "key: unknown key", false;
            if (down == j.end() || !down->is_boolean())
                return why = "down: must be true or false", false;
            e.down = down->get<bool>();
            break;
        }
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp: {
            auto id = j.find("id");
            // Limiting the id to a million either way keeps the narrowing to int below from losing
            // anything.
            if (id == j.end() || !id->is_number_integer() || id->get<int64_t>() < -1000000 ||
                id->get<int64_t>() > 1000000)
                return why = "id: must be a pointer number", false;
            e.id = int(id->get<int64_t>());
            break;
        }
        default:
            break;
    }
    return true;
}

// has_current() has to come first, since InputSystem::get() works on the current engine and
// creates the subsystem on first use.
bool input_log_in_frame() {
    return Engine::has_current() && InputSystem::get().in_frame;
}

// The clock holds the frame already reached, so input arriving now belongs to the one after it.
// Without an engine the answer is 1, the first frame. pass() stamps with this number and
// feed_next_frame() looks events up by it, so both sides must go on using the same function.
uint64_t input_log_next_frame() {
    return Engine::has_current() ? Engine::current().clock().frame + 1 : 1;
}

}  // namespace

InputLog::Mode InputLog::mode() {
    return input_log_state().mode;
}

// Each preference becomes a three-element row such as ["level", "int", 3]. The explicit type keeps
// an integer and a float of equal value apart; any type other than Int or Float is written as a
// string.
nlohmann::json InputLog::store_rows(Engine& engine) {
    nlohmann::json store = nlohmann::json::array();
    for (auto& [k, v] : engine.prefs().all()) {
        if (v.type == PrefsBackend::Type::Int)
            store.push_back({k, "int", v.i});
        else if (v.type == PrefsBackend::Type::Float)
            store.push_back({k, "float", v.f});
        else
            store.push_back({k, "string", v.s});
    }
    return store;
}

// Assigning a fresh state drops whatever an earlier recording or replay left behind, including the
// `full` flag and the per-frame counters.
void InputLog::start_recording(nlohmann::json header) {
    auto& s = input_log_state();
    s = InputLogState{};
    s.mode = Mode::Record;
    s.header = std::move(header);
    // The documents the run is given are part of what drives it.
    if (Engine::has_current()) Http::start_recording();
}

// Only reads the state, so it can be called in the middle of a run and again later while recording
// goes on. "documents" is left out when there is no engine, which both load() and start_replay()
// accept.
nlohmann::json InputLog::recording() {
    auto& s = input_log_state();
    json events = json::array();
    for (auto& e : s.events) events.push_back(input_log_event_json(e));
    json doc = {{"version", kReplayVersion},
                {"run", s.header},
                {"steps", s.steps},
                {"events", std::move(events)}};
    if (Engine::has_current()) doc["documents"] = input_log_documents_json();
    return doc;
}

// Returns false with the path and reason in `error`, which may be null. With the replace handler
// invalid bytes become the Unicode replacement character; the default handler would throw from
// dump() instead.
bool InputLog::save(const std::string& path, std::string* error) {
    std::string why;
    // Texts the run was given (settings, document errors) may hold bytes that are not UTF-8.
    const std::string text = recording().dump(-1, ' ', false, json::error_handler_t::replace);
    if (!write_regular_file(path, text + "\n", why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return true;
}

namespace {

// Whether the recording has reached a replay's bounds; the first time, it ends there.
bool input_log_full(InputLogState& s, size_t more_in_frame) {
    // `more_in_frame` is the count the frame would reach with the new event; note_frame() passes
    // 0, so for it only the totals matter. The flag stays set once raised, which stops steps and
    // events together and logs the warning a single time.
    if (!s.full && (s.steps.size() >= kReplayMaxFrames || s.events.size() >= kReplayMaxEvents ||
                    more_in_frame > kReplayMaxEventsPerFrame)) {
        s.full = true;
        Log::warning("input log: the recording is as long as a replay may be and ends here");
    }
    return s.full;
}

}  // namespace

// Steps are stored by position: the first call gives frame 1 its step in steps[0]. A skipped or
// doubled call would shift every later step against the event stamps.
void InputLog::note_frame(float dt) {
    auto& s = input_log_state();
    if (s.mode == Mode::Record && !input_log_full(s, 0)) s.steps.push_back(dt);
}

// Checks run from cheap to costly: file size, nesting on the raw text, then the parse with its
// per-element checks, then the top-level fields. `out` is assigned only after all of them pass, so
// a failed load leaves the caller's value as it was.
bool InputLog::load(const std::string& path, ReplayFile& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::string text, why;
    if (!read_regular_file(path, kReplayMaxBytes, text, why)) return fail(why);
    if (json_nesting(text, kReplayMaxDepth) > kReplayMaxDepth)
        return fail("nests lists and objects more than " + std::to_string(kReplayMaxDepth) +
                    " deep");
    // The steps and events are converted as the parser completes each one and dropped from the
    // document, so a file holds no more than its own size in memory and stops at the first
    // fault or the first step or event past the bounds.
    ReplayFile f;
    // Thrown to leave json::parse from inside its callback. Returning false there would only drop
    // the current value and let parsing continue to the end of the file.
    struct Stop {};
    std::string key, bad;
    // Top-level keys seen so far. Elements are appended to `f` as they arrive, so a second "steps"
    // or "events" would add to the first rather than replace it; a repeated key is therefore
    // refused.
    std::vector<std::string> keys;
    // Event frames start at 1, so 0 makes the first event open a new count.
    uint64_t last = 0;
    size_t in_frame = 0;
    auto stop = [&](std::string why_not) {
        bad = std::move(why_not);
        throw Stop{};
    };
    // Tells the parser whether to keep the element in the document: false for steps and events,
    // which now live in `f`, true for the contents of other keys. stop() does not return, so the
    // lines after each check see only values that passed it.
    auto element = [&](json& parsed) -> bool {
        if (key == "steps") {
            const size_t i = f.steps.size();
            if (i >= kReplayMaxFrames)
                stop("steps: more than " + std::to_string(kReplayMaxFrames) + " frames");
            if (!parsed.is_number() || !std::isfinite(parsed.get<double>()) ||
                parsed.get<double>() < 0 || parsed.get<double>() > 1)
                stop("steps[" + std::to_string(i) + "]: must be within 0..1 seconds");
            f.steps.push_back(float(parsed.get<double>()));
            return false;
        }
        if (key == "events") {
            const size_t i = f.events.size();
            if (i >= kReplayMaxEvents)
                stop("events: more than " + std::to_string(kReplayMaxEvents) + " events");
            InputEvent e;
            if (!input_log_event_from_json(parsed, e, why))
                stop("events[" + std::to_string(i) + "]." + why);
            const std::string at = "events[" + std::to_string(i) + "].f: ";
            if (e.frame < last) stop(at + "frames go back");
            // Frames 5, 5, 6 give counts 1, 2, 1. This works because going back was refused just
            // above, so events of one frame are always adjacent.
            in_frame = e.frame == last ? in_frame + 1 : 1;
            if (in_frame > kReplayMaxEventsPerFrame)
                stop(at + "more than " + std::to_string(kReplayMaxEventsPerFrame) +
                     " events in one frame");
            last = e.frame;
            f.events.push_back(std::move(e));
            return false;
        }
        return true;
    };
    json doc;
    try {
        using Event = json::parse_event_t;
        doc = json::parse(text, [&](int depth, Event ev, json& parsed) {
            // Depth 1 is the keys of the top-level object, and depth 2 is the direct elements of
            // their values. An event object reports its end at depth 2 and its own fields at depth
            // 3, so element() receives it once, whole. Start events are passed over because the
            // value is not complete yet.
            if (depth == 1 && ev == Event::key) {
                key = parsed.get<std::string>();
                if (std::find(keys.begin(), keys.end(), key) != keys.end())
                    stop(key + ": appears twice");
                keys.push_back(key);
                return true;
            }
            const bool done =
                ev == Event::value || ev == Event::object_end || ev == Event::array_end;
            return depth == 2 && done ? element(parsed) : true;
        });
    } catch (const Stop&) {
        return fail(bad);
    } catch (const json::exception& e) {
        return fail(std::string("is not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) return fail("is not a replay (not a JSON object)");
    auto v = doc.find("version");
    if (v == doc.end() || !v->is_number_integer() || v->get<int64_t>() != kReplayVersion)
        return fail("version: must be " + std::to_string(kReplayVersion));
    // "steps" and "events" remain in the document as emptied lists, so their presence and type can
    // still be tested here. This also refuses an object under either name, whose members the
    // callback would already have taken in.
    if (!doc.contains("run") || !doc["run"].is_object()) return fail("run: must be an object");
    if (!doc.contains("steps") || !doc["steps"].is_array())
        return fail("steps: must be a list of time steps");
    if (!doc.contains("events") || !doc["events"].is_array()) return fail("events: must be a list");
    if (auto d = doc.find("documents"); d != doc.end())
        if (!input_log_documents_from_json(*d, f.documents, f.online, why)) return fail(why);
    f.run = std::move(doc["run"]);
    out = std::move(f);
    return true;
}

// Expects the shape recording() gives, with events in frame order. A missing "steps" or "events",
// or a step that is not a number, throws a json exception; a bad event or document returns false
// with its reason. The current mode changes only once everything has been read, when the other
// overload takes over.
bool InputLog::start_replay(const nlohmann::json& doc, std::string* error) {
    ReplayFile f;
    std::string why;
    f.run = doc.value("run", json::object());
    for (auto& d : doc.at("steps")) f.steps.push_back(d.get<float>());
    for (auto& j : doc.at("events")) {
        InputEvent e;
        if (!input_log_event_from_json(j, e, why)) {
            if (error) *error = why;
            return false;
        }
        f.events.push_back(std::move(e));
    }
    if (auto d = doc.find("documents"); d != doc.end())
        if (!input_log_documents_from_json(*d, f.documents, f.online, why)) {
            if (error) *error = why;
            return false;
        }
    return start_replay(std::move(f), error);
}

// The new state is built aside and then moved in, so `next` starts at 0 and nothing of a previous
// run remains. `file` is consumed.
bool InputLog::start_replay(ReplayFile file, std::string*) {
    InputLogState fresh;
    fresh.mode = Mode::Replay;
    fresh.header = std::move(file.run);
    fresh.steps = std::move(file.steps);
    fresh.events = std::move(file.events);
    // Every document the run asks for comes from the recording, none from outside; a
    // recording without them plays as a run that had none (offline, on the built-in values).
    if (Engine::has_current()) Http::play_back(std::move(file.documents), std::move(file.online));
    input_log_state() = std::move(fresh);
    return true;
}

const nlohmann::json& InputLog::replay_header() {
    return input_log_state().header;
}

uint64_t InputLog::replay_frames() {
    return input_log_state().steps.size();
}

// Issues each event due by the coming frame, once, in recorded order. Outside a replay it does
// nothing and hands back `fixed_dt`, so a driver can call it unconditionally.
float InputLog::feed_next_frame(float fixed_dt) {
    auto& s = input_log_state();
    const uint64_t frame = input_log_next_frame();
    if (s.mode != Mode::Replay) return fixed_dt;
    // While this is set pass() lets calls through; without it the replay's own injections would be
    // dropped along with the device input.
    s.feeding = true;
    // The comparison is <= rather than ==, so if a replay starts when the clock is already past
    // some stamps, those events are applied at once instead of blocking the ones behind them.
    for (; s.next < s.events.size() && s.events[s.next].frame <= frame; ++s.next) {
        const InputEvent& e = s.events[s.next];
        switch (e.kind) {
            case InputEvent::Kind::Key:
                Input::inject_key(e.key, e.down);
                break;
            case InputEvent::Kind::PointerDown:
                Input::inject_pointer_down(e.id, e.value);
                break;
            case InputEvent::Kind::PointerMove:
                Input::inject_pointer_move(e.id, e.value);
                break;
            case InputEvent::Kind::PointerUp:
                Input::inject_pointer_up(e.id, e.value);
                break;
            case InputEvent::Kind::Axis:
                Input::inject_axis(e.name, e.value.x);
                break;
            case InputEvent::Kind::AxisRelease:
                Input::release_axis(e.name);
                break;
            case InputEvent::Kind::Reset:
                Input::reset();
                break;
            case InputEvent::Kind::Stick:
            case InputEvent::Kind::StickClear:
                // The object is looked up by name at the moment of replay; if it or its Joystick
                // is absent, the event is passed over without an error. Pad events below behave
                // the same way.
                if (auto* o = find_object(e.name))
                    if (auto* j = o->get_component<Joystick>())
                        e.kind == InputEvent::Kind::Stick ? j->inject(e.value)
                                                          : j->clear_injection();
                break;
            case InputEvent::Kind::Pad:
                if (auto* o = find_object(e.name))
                    if (auto* p = o->get_component<TouchPad>()) p->inject_delta(e.value);
                break;
        }
    }
    s.feeding = false;
    // Frame 1 reads steps[0]. With three recorded steps, frame 4 is past the end and gets
    // `fixed_dt`.
    return frame - 1 < s.steps.size() ? s.steps[size_t(frame - 1)] : fixed_dt;
}

// The HTTP side is told first, while the mode still says whether anything was started. The saver
// lives outside this state and survives a stop.
void InputLog::stop() {
    if (input_log_state().mode != Mode::Off && Engine::has_current())
        Http::stop_recording_and_playback();
    input_log_state() = InputLogState{};
}

void InputLog::set_saver(std::function<std::string()> saver) {
    input_log_saver() = std::move(saver);
}
// Needs both a callable saver and a running recording; setting an empty function therefore turns
// saving off.
bool InputLog::can_save() {
    return input_log_saver() && mode() == Mode::Record;
}
std::string InputLog::save_now() {
    if (!can_save()) return "This run is not being recorded";
    return input_log_saver()();
}

// Decides for each injection call whether it is carried out, and records it if it came from
// outside. Calls made by game code during a frame pass unrecorded, because the replayed run makes
// them again by itself and a recorded copy would apply them twice.
bool InputLog::pass(const InputEvent& e) {
    auto& s = input_log_state();
    if (s.feeding || s.mode == Mode::Off || input_log_in_frame()) return true;
    if (s.mode == Mode::Replay) return false;
    // The event is copied because its stamp is set here; a frame number filled in by the caller is
    // ignored.
    InputEvent copy = e;
    copy.frame = input_log_next_frame();
    const size_t in_frame = copy.frame == s.frame_of_last ? s.in_last_frame + 1 : 1;
    // Still returns true: once the recording has ended, input goes on driving the run and is just
    // not stored. The counters below move only for events that are kept.
    if (input_log_full(s, in_frame)) return true;
    s.frame_of_last = copy.frame;
    s.in_last_frame = in_frame;
    s.events.push_back(std::move(copy));
    return true;
}

}  // namespace eng
