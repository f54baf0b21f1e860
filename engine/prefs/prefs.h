#pragma once
#include <memory>
#include <optional>
#include <string>

namespace eng {

// Storage behind the preference store. Values are typed; a read of another type is a miss.
class PrefsBackend {
public:
    enum class Type { Int = 0, Float = 1, String = 2 };
    struct Value {
        Type type = Type::Int;
        long long i = 0;
        double f = 0;
        std::string s;
    };
    virtual ~PrefsBackend() = default;
    virtual std::optional<Value> read(const std::string& key) = 0;
    virtual void write(const std::string& key, const Value& v) = 0;
    virtual void erase(const std::string& key) = 0;
    virtual void erase_all() = 0;
};

std::unique_ptr<PrefsBackend> make_memory_prefs();
// SQLite file; a damaged or unreadable file is moved aside (logged) and a fresh one is used.
std::unique_ptr<PrefsBackend> make_sqlite_prefs(const std::string& path);
// $XDG_DATA_HOME/strikepoint (or ~/.local/share/strikepoint), created when missing.
std::string user_data_dir();
std::string default_prefs_path();

// Facade over the current engine's preference store.
class Prefs {
public:
    static int get_int(const std::string& key, int def = 0);
    static float get_float(const std::string& key, float def = 0.0f);
    static std::string get_string(const std::string& key, const std::string& def = "");
    static void set_int(const std::string& key, int v);
    static void set_float(const std::string& key, float v);
    static void set_string(const std::string& key, const std::string& v);
    static bool has_key(const std::string& key);
    static void delete_key(const std::string& key);
    static void delete_all();
};

}  // namespace eng
