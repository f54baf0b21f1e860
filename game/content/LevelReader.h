#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

// A fault in a level file: which file, which field, and what is wrong with it.
struct LevelFileError {
    std::string path;
    std::string field;  // e.g. "levels[0].start.position"
    std::string message;
    std::string text() const { return path + ": " + field + ": " + message; }
};

struct Placement {
    eng::Vec3 position{0, 0, 0};
    float yaw = 0;  // degrees about the vertical axis
};

// The one reader of level data: the file's own structure and every spawner's entries. Each
// check names the field it reads as a path from the document root ("levels[0].time"); the first
// fault is kept and every later check fails, so a caller may chain checks with &&.
// The opt_* checks leave `out` alone when the key is absent.
class LevelReader {
public:
    using json = nlohmann::json;
    explicit LevelReader(std::string path) : path_(std::move(path)) {}

    bool failed() const { return failed_; }
    const LevelFileError& error() const { return error_; }
    bool fail(const std::string& field, const std::string& message);

    static std::string at(const std::string& base, const std::string& key);
    static std::string at(const std::string& base, size_t i);

    // Present values
    const json* need(const json& obj, const std::string& base, const std::string& key);
    // Every number must also fit the game's floats and counters: within ±kNumberLimit unless
    // the caller gives tighter bounds.
    static constexpr double kNumberLimit = 1e6;
    bool number(const json& v, const std::string& field, float& out, double lo = -kNumberLimit,
                double hi = kNumberLimit);
    bool integer(const json& v, const std::string& field, int& out);
    bool string(const json& v, const std::string& field, std::string& out);
    bool floats(const json& v, const std::string& field, float* out, size_t lo, size_t hi,
                double min = -kNumberLimit, double max = kNumberLimit);
    bool vec3(const json& v, const std::string& field, eng::Vec3& out);
    bool color(const json& v, const std::string& field, eng::Color& out);
    bool object(const json& v, const std::string& field);
    bool placement(const json& v, const std::string& field, Placement& out);
    // A non-empty list under `key`; null when absent (a fault only when `required`) or bad.
    const json* list(const json& obj, const std::string& base, const std::string& key,
                     bool required);

    // Optional fields of the object `obj` at `base`
    bool opt_number(const json& obj, const std::string& base, const char* key, float& out);
    bool opt_integer(const json& obj, const std::string& base, const char* key, int& out);
    bool opt_flag(const json& obj, const std::string& base, const char* key, bool& out);
    bool opt_string(const json& obj, const std::string& base, const char* key, std::string& out);
    bool opt_vec3(const json& obj, const std::string& base, const char* key, eng::Vec3& out);
    bool opt_points(const json& obj, const std::string& base, const char* key,
                    std::vector<eng::Vec3>& out);
    // [min, max] with min <= max
    bool opt_range(const json& obj, const std::string& base, const char* key, float& lo, float& hi);

private:
    std::string path_;
    LevelFileError error_;
    bool failed_ = false;
};

}  // namespace game
