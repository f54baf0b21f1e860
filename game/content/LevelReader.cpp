/*
 * Checks the values of a parsed JSON level document and copies them into plain C++ variables,
 * recording the first fault together with the path of the field it concerns. Callers build that
 * path with at() as they descend, and a check that finds a fault goes through fail(). Compound
 * checks are built from simpler ones: vec3 and color run floats, which runs number on each
 * element, so a fault deep in a list names the exact element.
 */
#include "game/content/LevelReader.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>

namespace game {

using nlohmann::json;

// The result is always false, so a check can report and leave in one statement with `return
// fail(...)`. Only the first call stores anything; later calls leave that error in place.
bool LevelReader::fail(const std::string& field, const std::string& message) {
    if (!failed_) {
        error_ = LevelFileError{path_, field.empty() ? "(file)" : field, message};
        failed_ = true;
    }
    return false;
}

// An empty base stands for the document root, so no leading dot appears: at("", "levels") gives
// "levels", at("levels", 0) gives "levels[0]", and at("levels[0]", "time") gives "levels[0].time".
std::string LevelReader::at(const std::string& base, const std::string& key) {
    return base.empty() ? key : base + "." + key;
}
std::string LevelReader::at(const std::string& base, size_t i) {
    return base + "[" + std::to_string(i) + "]";
}

// The returned pointer refers into `obj`, so it is good only while that document is alive and
// unchanged. A key holding a JSON null counts as found; the type check that follows has to refuse
// it.
const json* LevelReader::need(const json& obj, const std::string& base, const std::string& key) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        fail(at(base, key), "missing");
        return nullptr;
    }
    return &*it;
}

namespace {
std::string level_reader_shown(double d) {
    std::ostringstream o;
    // At the stream's default of six digits the limit 1000000 would print as 1e+06 in messages.
    o << std::setprecision(10) << d;
    return o.str();
}
}  // namespace

bool LevelReader::number(const json& v, const std::string& field, float& out, double lo,
                         double hi) {
    if (!v.is_number()) return fail(field, "must be a number");
    double d = v.get<double>();
    // This comes before the range test because NaN compares false with both bounds and would pass
    // it.
    if (!std::isfinite(d)) return fail(field, "must be a finite number");
    if (d < lo || d > hi)
        return fail(field,
                    "must be within " + level_reader_shown(lo) + ".." + level_reader_shown(hi));
    out = float(d);
    return true;
}

bool LevelReader::integer(const json& v, const std::string& field, int& out) {
    if (!v.is_number_integer()) return fail(field, "must be a whole number");
    // The parser stores non-negative integers as unsigned, and one above the int64 range would
    // turn negative if read as int64, so each kind is compared in its own type. A value that fits
    // is at most 1000000 either side of zero, so the narrowing to int below loses nothing.
    const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(kNumberLimit)
                                             : v.get<int64_t>() >= -int64_t(kNumberLimit) &&
                                                   v.get<int64_t>() <= int64_t(kNumberLimit);
    if (!fits)
        return fail(field, "must be within " + level_reader_shown(-kNumberLimit) + ".." +
                               level_reader_shown(kNumberLimit));
    out = int(v.get<int64_t>());
    return true;
}

bool LevelReader::string(const json& v, const std::string& field, std::string& out) {
    if (!v.is_string()) return fail(field, "must be a string");
    out = v.get<std::string>();
    return true;
}

// `out` must have room for `hi` values. Elements are written as they pass, so a fault at index 2
// leaves out[0] and out[1] already changed; vec3, color and opt_range read into a local array to
// keep their own outputs untouched on failure.
bool LevelReader::floats(const json& v, const std::string& field, float* out, size_t lo, size_t hi,
                         double min, double max) {
    if (!v.is_array() || v.size() < lo || v.size() > hi)
        return fail(field, lo == hi ? "must be a list of " + std::to_string(lo) + " numbers"
                                    : "must be a list of " + std::to_string(lo) + " to " +
                                          std::to_string(hi) + " numbers");
    for (size_t i = 0; i < v.size(); ++i)
        if (!number(v[i], at(field, i), out[i], min, max)) return false;
    return true;
}

bool LevelReader::vec3(const json& v, const std::string& field, eng::Vec3& out) {
    float f[3];
    if (!floats(v, field, f, 3, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool LevelReader::color(const json& v, const std::string& field, eng::Color& out) {
    // floats writes only as many elements as the list holds, so a three-number colour keeps this
    // alpha of 1.
    float f[4] = {0, 0, 0, 1};
    if (!floats(v, field, f, 3, 4)) return false;
    // [0.2, 1.5, 0] passes floats under its wide default limits and is refused here at index 1.
    for (int i = 0; i < 4; ++i)
        if (f[i] < 0 || f[i] > 1) return fail(at(field, size_t(i)), "must be within 0..1");
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool LevelReader::object(const json& v, const std::string& field) {
    return v.is_object() || fail(field, "must be an object");
}

bool LevelReader::placement(const json& v, const std::string& field, Placement& out) {
    if (!object(v, field)) return false;
    const json* pos = need(v, field, "position");
    if (!pos || !vec3(*pos, at(field, "position"), out.position)) return false;
    return opt_number(v, field, "yaw", out.yaw);
}

// Null can mean an absent optional key or a fault, so a caller passing `required` as false must
// ask failed() to tell them apart. An empty list is a fault even when the key is optional.
const json* LevelReader::list(const json& obj, const std::string& base, const std::string& key,
                              bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) fail(at(base, key), "missing");
        return nullptr;
    }
    if (!it->is_array()) {
        fail(at(base, key), "must be a list");
        return nullptr;
    }
    if (it->empty()) {
        fail(at(base, key), "must not be empty");
        return nullptr;
    }
    return &*it;
}

bool LevelReader::opt_number(const json& obj, const std::string& base, const char* key,
                             float& out) {
    auto it = obj.find(key);
    // An absent key succeeds without reaching number, so the default already in `out` survives.
    return it == obj.end() || number(*it, at(base, key), out);
}

bool LevelReader::opt_integer(const json& obj, const std::string& base, const char* key, int& out) {
    auto it = obj.find(key);
    return it == obj.end() || integer(*it, at(base, key), out);
}

bool LevelReader::opt_flag(const json& obj, const std::string& base, const char* key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return fail(at(base, key), "must be true or false");
    out = it->get<bool>();
    return true;
}

bool LevelReader::opt_string(const json& obj, const std::string& base, const char* key,
                             std::string& out) {
    auto it = obj.find(key);
    return it == obj.end() || string(*it, at(base, key), out);
}

bool LevelReader::opt_vec3(const json& obj, const std::string& base, const char* key,
                           eng::Vec3& out) {
    auto it = obj.find(key);
    return it == obj.end() || vec3(*it, at(base, key), out);
}

bool LevelReader::opt_points(const json& obj, const std::string& base, const char* key,
                             std::vector<eng::Vec3>& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    const std::string field = at(base, key);
    if (!it->is_array()) return fail(field, "must be a list of [x, y, z]");
    for (size_t i = 0; i < it->size(); ++i) {
        eng::Vec3 p;
        if (!vec3((*it)[i], at(field, i), p)) return false;
        // Points are added after whatever `out` already holds, and a fault at [2] leaves the first
        // two there. Unlike list(), an empty list is accepted.
        out.push_back(p);
    }
    return true;
}

bool LevelReader::opt_range(const json& obj, const std::string& base, const char* key, float& lo,
                            float& hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    const std::string field = at(base, key);
    float f[2];
    if (!floats(*it, field, f, 2, 2)) return false;
    // Equal ends pass, so [2, 2] is valid; [3, 2] is refused before lo or hi is touched.
    if (f[0] > f[1]) return fail(field, "must be [min, max] with min <= max");
    lo = f[0];
    hi = f[1];
    return true;
}

}  // namespace game
