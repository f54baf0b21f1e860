#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    // Every stored key and value (a salvage copy, a replay's snapshot).
    virtual std::vector<std::pair<std::string, Value>> all() = 0;
    // Writes between begin_batch and end_batch land together or not at all (nesting counts).
    virtual void begin_batch() {}
    virtual void end_batch() {}
    // Waits until every write so far is on the disk, safe from a power cut; false when that
    // cannot be done now. A write that has returned already survives the process being killed.
    virtual bool sync() { return true; }
    // Empty while progress is being saved; otherwise why it is not (shown to the player).
    virtual std::string warning() const { return {}; }
};

std::unique_ptr<PrefsBackend> make_memory_prefs();
// SQLite file, with a journal of the store's own beside it (`path`-sets1 and -sets2) that
// takes each write on the caller's thread; a thread of the store's own applies it to the file.
// Only a regular file that SQLite reports as not a database or as corrupt is
// moved aside (to a name never used before), after its readable keys are copied into the fresh
// store. Anything else that stops the file from opening (a lock, a full disk, a read-only
// folder) leaves it untouched: the store then runs in memory, with warning() saying so.
std::unique_ptr<PrefsBackend> make_sqlite_prefs(const std::string& path);
// Why `path` cannot be a preference file (a folder, a FIFO, a device), or empty when it can.
std::string prefs_path_problem(const std::string& path);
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
    static std::string warning();

    // Keeps the writes of one piece of bookkeeping together (one transaction on a file).
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefsBackend* store_;  // lives only within the caller's scope
    };
};

}  // namespace eng
